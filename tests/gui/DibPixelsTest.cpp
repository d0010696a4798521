// The image window's pixel work without a window system: row size, the
// conversion of images into bottom-up blue-green-red rows, and the selection
// frame with its clamping at the picture's edges.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kivo/gui/win32/DibPixels.h"
#include "kivo/processing/detail/CpuFeatures.h"
#include "tests/gui/BgrPixel.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

// A DIB buffer filled with a marker byte, so that every write shows.
class Dib {
 public:
  static constexpr unsigned char kUntouched = 0x5a;

  Dib(int width, int height)
      : width(width), height(height), bytes(static_cast<std::size_t>(DibSize(width, height)), kUntouched) {}

  Bgr At(int x, int y) const {
    const unsigned char *pixel = &bytes[(height - 1 - y) * DibStride(width) + 3 * x];
    return {pixel[0], pixel[1], pixel[2]};
  }
  unsigned char *Bits() { return bytes.data(); }

  const int width, height;
  std::vector<unsigned char> bytes;
};

TEST(DibStride, RowsAreThreeBytesPerPixelRaisedToAMultipleOfFour) {
  const std::pair<int, std::int64_t> cases[] = {{1, 4},  {2, 8},      {3, 12}, {4, 12},
                                                {5, 16}, {640, 1920}, {0, 0},  {-7, 0}};
  for (const auto &[width, stride] : cases) EXPECT_EQ(DibStride(width), stride) << "width " << width;
  EXPECT_EQ(DibStride(INT32_MAX), (3 * std::int64_t{INT32_MAX} + 3) / 4 * 4) << "no 32-bit overflow";
  EXPECT_EQ(DibSize(5, 3), 48);
  EXPECT_EQ(DibSize(5, 0), 0);
  EXPECT_EQ(DibSize(0, 5), 0);
  EXPECT_EQ(DibSize(5, -2), 0);
}

TEST(ConvertToDib, GreyBecomesEqualBlueGreenRedWithTheTopRowLastInMemory) {
  CRasterImage image(5, 3, eGray8);
  for (int i = 0; i < 15; ++i) image.pixels[i] = static_cast<unsigned char>(190 + i);
  Dib dib(5, 3);
  ConvertToDib(image, dib.Bits());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const unsigned char g = image.pixels[y * 5 + x];
      EXPECT_EQ(dib.At(x, y), (Bgr{g, g, g})) << "pixel " << x << "," << y;
    }
  // Picture row 0 (190..194) is the last row of memory, which starts at 2 * 16.
  EXPECT_EQ(dib.bytes[32], 190);
  EXPECT_EQ(dib.bytes[0], 200);
}

TEST(ConvertToDib, ColourTriplesAreStoredBlueFirst) {
  for (ImageType type : {eRGB24Interleaved, eRGB24Planar}) {
    // Planar images are read as if their bytes were interleaved triples.
    CRasterImage image(3, 2, type);
    for (int i = 0; i < 18; ++i) image.pixels[i] = static_cast<unsigned char>(10 * (i + 1));
    Dib dib(3, 2);
    ConvertToDib(image, dib.Bits());
    EXPECT_EQ(dib.At(0, 0), (Bgr{30, 20, 10})) << "type " << type;
    EXPECT_EQ(dib.At(2, 0), (Bgr{90, 80, 70})) << "type " << type;
    EXPECT_EQ(dib.At(0, 1), (Bgr{120, 110, 100})) << "type " << type;
    EXPECT_EQ(dib.At(2, 1), (Bgr{180, 170, 160})) << "type " << type;
  }
}

TEST(ConvertToDib, WritesNothingForAnImageWithoutPixelsOrArea) {
  Dib dib(4, 4);
  const std::vector<unsigned char> before = dib.bytes;
  CRasterImage headerOnly(4, 4, eGray8, true);
  ConvertToDib(headerOnly, dib.Bits());
  CRasterImage empty(0, 4, eGray8);
  ConvertToDib(empty, dib.Bits());
  CRasterImage negative(4, 4, eGray8);
  negative.height = -4;
  ConvertToDib(negative, dib.Bits());
  EXPECT_EQ(dib.bytes, before);
}

#if defined(__i386__) || defined(__x86_64__)
// The vector kernels, narrowest first, each with the check for the
// instructions it needs.
struct VectorConverter {
  const char *name;
  bool (*runsHere)();
  DibRowConverter convert;
};
const VectorConverter kVectorConverters[] = {
    {"Sse2", [] { return kivo::ProcessorFeatures().sse2; }, ConvertDibRowSse2},
    {"Ssse3", [] { return kivo::ProcessorFeatures().ssse3; }, ConvertDibRowSsse3},
    {"Avx2", [] { return kivo::ProcessorFeatures().avx2; }, ConvertDibRowAvx2},
    {"Avx512", [] { return kivo::ProcessorFeatures().avx512; }, ConvertDibRowAvx512}};

TEST(DibRowKernels, FastestIsTheWidestTheProcessorRuns) {
  DibRowConverter expected = ConvertDibRowScalar;
  for (const VectorConverter &kernel : kVectorConverters)
    if (kernel.runsHere()) expected = kernel.convert;
  EXPECT_EQ(FastestDibRowKernels().convert, expected);
}

class DibRowConverters : public ::testing::TestWithParam<VectorConverter> {};

// Every row length up to 200 and a few long ones, grey and colour, from random
// bytes, into targets at every offset from a 32-byte boundary: each vector
// kernel writes exactly the scalar code's bytes and not one byte past the row.
TEST_P(DibRowConverters, ConversionWritesExactlyTheScalarRow) {
  if (!GetParam().runsHere()) GTEST_SKIP() << "the processor cannot run the " << GetParam().name << " kernel";
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::size_t> widths;
  for (std::size_t width = 0; width <= 200; ++width) widths.push_back(width);
  for (std::size_t width : {639u, 640u, 641u, 4099u}) widths.push_back(width);
  for (bool grey : {true, false})
    for (std::size_t width : widths) {
      std::vector<unsigned char> source((grey ? 1 : 3) * width);
      for (auto &b : source) b = static_cast<unsigned char>(byte(rng));
      const std::size_t offset = width % 32;
      std::vector<unsigned char> expected(3 * width + 64, Dib::kUntouched), actual = expected;
      ConvertDibRowScalar(source.data(), expected.data() + offset, width, grey);
      GetParam().convert(source.data(), actual.data() + offset, width, grey);
      ASSERT_EQ(actual, expected) << (grey ? "grey" : "colour") << " row of width " << width;
    }
}

INSTANTIATE_TEST_SUITE_P(EachKernel, DibRowConverters, ::testing::ValuesIn(kVectorConverters),
                         [](const ::testing::TestParamInfo<VectorConverter> &info) { return info.param.name; });

// Rows equal, or differing from a given byte on: the SSE2 update reports what
// the scalar one reports and leaves the saved row equal to the source, without
// writing past it.
TEST(DibRowKernelsSse2, UpdateFindsEveryDifferenceAndCopiesTheRow) {
  if (!kivo::ProcessorFeatures().sse2) GTEST_SKIP() << "the processor has no SSE2";
  EXPECT_EQ(FastestDibRowKernels().update, &UpdateRowSse2);
  std::mt19937 rng(7);
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 33u, 100u, 1920u})
    for (std::size_t differsAt : {n, std::size_t{0}, n / 2, n - 1, n / 3 * 2}) {
      if (differsAt > n) continue;  // n - 1 of n = 0
      std::vector<unsigned char> source(n + 1, 0x11);
      for (std::size_t i = 0; i < n; ++i) source[i] = static_cast<unsigned char>(rng());
      std::vector<unsigned char> saved = source;
      for (std::size_t i = differsAt; i < n; i += 7) saved[i] ^= 0x40;  // n: equal rows
      saved[n] = 0x22;
      std::vector<unsigned char> scalarSaved = saved;
      const bool expected = UpdateRowScalar(source.data(), scalarSaved.data(), n);
      EXPECT_EQ(UpdateRowSse2(source.data(), saved.data(), n), expected) << n << " bytes, differing at " << differsAt;
      EXPECT_EQ(expected, differsAt < n);
      EXPECT_EQ(saved, scalarSaved) << n << " bytes, differing at " << differsAt;
      EXPECT_EQ(saved[n], 0x22);
    }
}
#endif

// An inclusive span of frame pixels, horizontal or vertical.
struct Span {
  int x0, y0, x1, y1;
};

struct FrameCase {
  const char *name;
  int width, height;
  int minX, minY, maxX, maxY;
  std::vector<Span> blue;  // every pixel that must turn blue; all other bytes stay
};

void PrintTo(const FrameCase &frameCase, std::ostream *out) { *out << frameCase.name; }

class DrawSelectionFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawSelectionFrameTest, PaintsExactlyTheOutline) {
  const FrameCase &c = GetParam();
  Dib dib(c.width, c.height);
  DrawSelectionFrame(dib.Bits(), c.width, c.height, c.minX, c.minY, c.maxX, c.maxY);

  std::set<std::pair<int, int>> expected;
  for (const Span &run : c.blue)
    for (int y = run.y0; y <= run.y1; ++y)
      for (int x = run.x0; x <= run.x1; ++x) expected.insert({x, y});
  const Bgr untouched{Dib::kUntouched, Dib::kUntouched, Dib::kUntouched};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      EXPECT_EQ(dib.At(x, y), (expected.count({x, y}) ? Bgr{255, 0, 0} : untouched)) << "pixel " << x << "," << y;
  // The padding at the end of each row carries no pixel and is never written.
  const std::int64_t stride = DibStride(c.width);
  for (int row = 0; row < c.height; ++row)
    for (std::int64_t i = 3 * c.width; i < stride; ++i) EXPECT_EQ(dib.bytes[row * stride + i], Dib::kUntouched);
}

// clang-format off
const FrameCase kFrames[] = {
    // Right and bottom edges lie one pixel inside maxX and maxY.
    {"DragAcrossThePicture", 20, 50, 5, 20, 10, 40,
     {{5, 20, 9, 20}, {5, 39, 9, 39}, {5, 21, 5, 38}, {9, 21, 9, 38}}},
    // The bottom edge would be the row above the picture.
    {"AlongTopRowDrawsOnlyTheTopEdge", 10, 6, 2, 0, 8, 0, {{2, 0, 7, 0}}},
    {"EqualRowsDrawTheRowAboveTooAndNoSides", 10, 6, 2, 3, 8, 3, {{2, 3, 7, 3}, {2, 2, 7, 2}}},
    {"EqualColumnsDrawTwoAdjacentSidesOnly", 10, 9, 4, 2, 4, 6, {{3, 3, 3, 5}, {4, 3, 4, 5}}},
    {"ColumnZeroHasNoSideLeftOfThePicture", 10, 9, 0, 2, 0, 6, {{0, 3, 0, 5}}},
    {"MaximaBeyondThePictureAreClampedToTheLastPixel", 8, 6, 1, 1, 100, 100,
     {{1, 1, 6, 1}, {1, 4, 6, 4}, {1, 2, 1, 3}, {6, 2, 6, 3}}},
    {"WholePictureFrameStopsInsideTheLastRowAndColumn", 4, 3, 0, 0, 4, 3, {{0, 0, 2, 0}, {0, 1, 2, 1}}},
    {"NegativeMinimaDrawOnlyTheEdgesInside", 8, 6, -3, -2, 5, 4, {{0, 3, 4, 3}, {4, 0, 4, 2}}},
    {"RectangleOutsideThePictureWritesNothing", 8, 6, 9, 7, 12, 10, {}},
    {"RectangleLeftAboveThePictureWritesNothing", 8, 6, -9, -7, -2, -1, {}},
    {"ExtremeCoordinatesDoNotOverflow", 5, 4, INT_MIN, INT_MIN, INT_MAX, INT_MAX, {{0, 2, 3, 2}, {3, 0, 3, 2}}},
    {"OnePixelPicture", 1, 1, 0, 0, 0, 0, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Frames, DrawSelectionFrameTest, ::testing::ValuesIn(kFrames), kivotest::CaseName());

TEST(DrawSelectionFrame, IgnoresMissingBitsAndEmptyPictures) {
  DrawSelectionFrame(nullptr, 10, 10, 1, 1, 5, 5);
  Dib dib(4, 4);
  const std::vector<unsigned char> before = dib.bytes;
  DrawSelectionFrame(dib.Bits(), 0, 4, 1, 1, 3, 3);
  DrawSelectionFrame(dib.Bits(), 4, -1, 1, 1, 3, 3);
  EXPECT_EQ(dib.bytes, before);
}

}  // namespace
