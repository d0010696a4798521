/*
 * Checks ImageProcessor::CopyImage and ClearImage by filling images with random bytes, running the
 * operation with its printed output captured, and comparing whole buffers. A copy has three forms:
 * the whole image without a region, a cut-out that moves the region to the output's origin, and a
 * full-size copy that keeps the region in place. The cut-out refuses a region that leaves the
 * image, whereas the full-size copy and the clearing clamp it. Buffers hold one extra byte behind
 * the pixels, which must survive each operation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ImageTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

using namespace imagetest;
using namespace kivotest;

namespace {

constexpr ImageType kTypes[] = {eGray8, eRGB24Interleaved, eRGB24Planar};

std::string TypeParamName(const testing::TestParamInfo<ImageType> &info) { return TypeName(info.param); }

// ---- Whole image and cut-out copies ----

class CopyByType : public testing::TestWithParam<ImageType> {};

// The output must equal the input in every pixel byte but keep its own last byte, which lies
// behind the pixels.
TEST_P(CopyByType, WholeImageCopiesEveryPixelByteAndNoMore) {
  CRasterImage input(37, 23, GetParam());
  CRasterImage output(37, 23, GetParam());
  FillRandom(input, 1);
  // Seeded differently from the input, so that bytes left uncopied show up.
  FillRandom(output, 2);
  const std::vector<std::uint8_t> before = Snapshot(output);

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::CopyImage(input, output); }), "");

  std::vector<std::uint8_t> expected = Snapshot(input);
  expected.back() = before.back();
  EXPECT_EQ(Snapshot(output), expected);
}

TEST_P(CopyByType, CutOutFillsOutputWithRegionRows) {
  CRasterImage input(640, 480, GetParam());
  CRasterImage output(10, 10, GetParam());
  FillRandom(input, 3);
  FillRandom(output, 4);
  const std::uint8_t extraByte = Snapshot(output).back();
  // Region bounds are inclusive: columns 10 to 19 and rows 5 to 14 make exactly the 10 by 10
  // pixels of the output. Input pixel (10, 5) lands at (0, 0) and (19, 14) at (9, 9).
  const RegionOfInterest region = Region(10, 5, 19, 14);

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::CopyImage(input, output, &region, false); }), "");

  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      for (int k = 0; k < ChannelCount(input); ++k)
        ASSERT_EQ(Channel(output, x, y, k), Channel(input, 10 + x, 5 + y, k)) << x << "," << y << " channel " << k;
  EXPECT_EQ(Snapshot(output).back(), extraByte);
}

// ---- Regions clamped: full-size copy and clearing ----

using TypeAndRegion = std::tuple<ImageType, RegionCase>;

std::string TypeAndRegionName(const testing::TestParamInfo<TypeAndRegion> &info) {
  return std::string(TypeName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// Gives each test a random input and output of equal size and type, with the region of the current
// case. The test runs one operation on output and then calls ExpectOutput, which rebuilds the
// expected buffer from the bytes saved in SetUp.
class RegionClampTest : public testing::TestWithParam<TypeAndRegion> {
 protected:
  void SetUp() override {
    FillRandom(input, 5);
    FillRandom(output, 6);
    // Has to follow the fill and precede the operation under test, since ExpectOutput takes it as
    // the state outside the region.
    before = Snapshot(output);
  }

  // Every byte of output: inside the covered rectangle expectedInside(x, y, k),
  // elsewhere what it held before; the extra byte unchanged.
  template <typename Inside>
  void ExpectOutput(Inside expectedInside) const {
    const RegionCase &c = std::get<1>(GetParam());
    // Supplies an image of the same size and type, so that Channel can address the expected bytes;
    // its content comes from before.
    CRasterImage expected(output, false);
    std::memcpy(expected.pixels, before.data(), before.size());
    for (int y = 0; y < expected.height; ++y)
      for (int x = 0; x < expected.width; ++x)
        for (int k = 0; k < ChannelCount(expected); ++k)
          if (c.Covers(x, y)) Channel(expected, x, y, k) = expectedInside(x, y, k);
    EXPECT_EQ(Snapshot(output), Snapshot(expected));
  }

  // Declared ahead of input and output because their initialisers read it; members are initialised
  // in order of declaration.
  const ImageType type = std::get<0>(GetParam());
  const RegionOfInterest region = std::get<1>(GetParam()).AsRegion();
  CRasterImage input{kRegionImageWidth, kRegionImageHeight, type};
  CRasterImage output{kRegionImageWidth, kRegionImageHeight, type};
  std::vector<std::uint8_t> before;
};

TEST_P(RegionClampTest, FullSizeCopyWritesOnlyTheClampedRegion) {
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::CopyImage(input, output, &region, true); }), "");
  // A full-size copy does not shift anything: pixel (x, y) comes from the same place in the input.
  ExpectOutput([&](int x, int y, int k) { return Channel(input, x, y, k); });
}

TEST_P(RegionClampTest, ClearZeroesOnlyTheClampedRegion) {
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ClearImage(output, &region); }), "");
  ExpectOutput([](int, int, int) { return std::uint8_t{0}; });
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionClampTest,
                         testing::Combine(testing::ValuesIn(kTypes), testing::ValuesIn(kRegionCases)),
                         TypeAndRegionName);

// ---- Refused copies ----

struct RefusedCopy {
  const char *name;
  int inputWidth, inputHeight;
  ImageType inputType;
  int outputWidth, outputHeight;
  ImageType outputType;
  // Empty means that CopyImage gets a null region and copies the whole image.
  std::optional<RegionOfInterest> region;
  bool fullSizeOutput;
  // The complete text expected on standard output, including the newline.
  const char *message;
};

// Printed for a cut-out whose size or type differs from the output's. It takes precedence over
// kRoiOutside when both apply.
constexpr const char *kRoiMismatch = "error: ROI and output image do not match for ImageProcessor::CopyImage\n";
constexpr const char *kRoiOutside = "error: ROI is out of image in ImageProcessor::CopyImage\n";
// Used when whole images are compared, that is without a region or with a full-size output.
constexpr const char *kImageMismatch = "error: input and output image do not match for ImageProcessor::CopyImage\n";

// Inclusive bounds decide the cut-out sizes: columns 10 to 20 are 11 wide, rows 5 to 13 are 9
// high. Columns 631 to 640 fit the output's 10, but 639 is the last column of the image. In
// FullSizeOtherSize the region has just the output's size and is refused all the same, because
// there the images themselves must match.
const RefusedCopy kRefusedCopies[] = {
    {"CutOutWiderThanOutput", 640, 480, eGray8, 10, 10, eGray8, Region(10, 5, 20, 14), false, kRoiMismatch},
    {"CutOutLowerThanOutput", 640, 480, eGray8, 10, 10, eGray8, Region(10, 5, 19, 13), false, kRoiMismatch},
    {"CutOutOtherType", 640, 480, eRGB24Planar, 10, 10, eRGB24Interleaved, Region(10, 5, 19, 14), false, kRoiMismatch},
    {"CutOutReachingColumn640", 640, 480, eRGB24Interleaved, 10, 10, eRGB24Interleaved, Region(631, 5, 640, 14), false,
     kRoiOutside},
    {"CutOutReachingRow480", 640, 480, eGray8, 10, 10, eGray8, Region(10, 471, 19, 480), false, kRoiOutside},
    {"CutOutLeftOfImage", 640, 480, eRGB24Planar, 10, 10, eRGB24Planar, Region(-1, 5, 8, 14), false, kRoiOutside},
    {"CutOutAboveImage", 640, 480, eGray8, 10, 10, eGray8, Region(10, -3, 19, 6), false, kRoiOutside},
    // A size taken from bounds at the ends of the int range does not overflow.
    {"CutOutSpanningTheIntRange", 640, 480, eGray8, 10, 10, eGray8, Region(INT_MIN, 5, INT_MAX, 14), false,
     kRoiMismatch},
    // Neither fits the output nor lies inside: the size test comes first.
    {"CutOutNeitherFitsNorInside", 640, 480, eGray8, 10, 10, eGray8, Region(635, 5, 650, 14), false, kRoiMismatch},
    {"WholeImageOtherWidth", 640, 480, eGray8, 639, 480, eGray8, std::nullopt, false, kImageMismatch},
    {"WholeImageOtherHeight", 640, 480, eGray8, 640, 481, eGray8, std::nullopt, true, kImageMismatch},
    {"WholeImageOtherType", 64, 48, eRGB24Interleaved, 64, 48, eRGB24Planar, std::nullopt, false, kImageMismatch},
    {"FullSizeOtherSize", 640, 480, eGray8, 10, 10, eGray8, Region(10, 5, 19, 14), true, kImageMismatch},
    {"FullSizeOtherType", 64, 48, eGray8, 64, 48, eRGB24Interleaved, Region(1, 1, 5, 5), true, kImageMismatch},
};

// gtest finds this by argument-dependent lookup and shows the case name in its messages instead of
// the bytes of the struct.
void PrintTo(const RefusedCopy &c, std::ostream *os) { *os << c.name; }

class RefusedCopyTest : public testing::TestWithParam<RefusedCopy> {};

TEST_P(RefusedCopyTest, PrintsOneLineAndLeavesOutputAlone) {
  const RefusedCopy &c = GetParam();
  CRasterImage input(c.inputWidth, c.inputHeight, c.inputType);
  CRasterImage output(c.outputWidth, c.outputHeight, c.outputType);
  FillRandom(input, 7);
  FillRandom(output, 8);
  const std::vector<std::uint8_t> before = Snapshot(output);
  // Points into the parameter itself, which outlives the test body, so no copy of the region is
  // needed.
  const RegionOfInterest *region = c.region ? &*c.region : nullptr;

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::CopyImage(input, output, region, c.fullSizeOutput); }), c.message);
  EXPECT_EQ(Snapshot(output), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCopyTest, testing::ValuesIn(kRefusedCopies), CaseName());

// ---- Clearing ----

TEST(ClearImage, InterleavedRegionClearsItsTwoRowSpans) {
  CRasterImage image(4, 4, eRGB24Interleaved);
  std::memset(image.pixels, 0xAA, BufferSize(image));
  const RegionOfInterest region = Region(1, 1, 2, 2);

  ImageProcessor::ClearImage(image, &region);

  for (std::size_t i = 0; i < BufferSize(image); ++i) {
    // A row has 4 * 3 = 12 bytes, so pixel (1, 1) starts at 12 + 3 = 15 and two pixels reach to
    // 20; one row further down the span is 27 to 32. The loop also covers the extra byte, which
    // must keep 0xAA.
    const bool cleared = (i >= 15 && i <= 20) || (i >= 27 && i <= 32);
    EXPECT_EQ(image.pixels[i], cleared ? 0 : 0xAA) << "byte " << i;
  }
}

TEST_P(CopyByType, ClearWithoutRegionZeroesEveryPixelByteAndNoMore) {
  CRasterImage image(37, 23, GetParam());
  FillRandom(image, 9);
  const std::uint8_t extraByte = Snapshot(image).back();

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ClearImage(image); }), "");

  // BufferSize counts the extra byte too, so the last element is put back to the value it had
  // before clearing.
  std::vector<std::uint8_t> expected(BufferSize(image), 0);
  expected.back() = extraByte;
  EXPECT_EQ(Snapshot(image), expected);
}

// ---- Images that give nothing to write ----

// Images of width or height 0 have only the extra byte; a clamped region on
// them would address bytes before the buffer, so nothing must be written.
TEST_P(CopyByType, ZeroSizeImagesWriteNothingAndPrintNothing) {
  const RegionOfInterest region = Region(0, 0, 3, 3);
  for (const auto &[width, height] : kZeroSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    GuardedImage input(width, height, GetParam(), 0x11);
    GuardedImage output(width, height, GetParam(), 0x22);
    // Compared as a whole after all four calls, so a write by any one of them fails the test.
    const std::vector<std::uint8_t> before = output.AllBytes();
    const std::string printed = CapturedStdout([&] {
      ImageProcessor::CopyImage(input.image, output.image);
      ImageProcessor::CopyImage(input.image, output.image, &region, true);
      ImageProcessor::ClearImage(output.image);
      ImageProcessor::ClearImage(output.image, &region);
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(output.AllBytes(), before);
  }
}

// With a type that is none of the three known ones, both operations return silently and write
// nothing.
TEST(CopyClearUnknownType, RegionCopyAndClearWriteNothing) {
  CRasterImage input(6, 5, eGray8);
  CRasterImage output(6, 5, eGray8);
  FillRandom(input, 10);
  FillRandom(output, 11);
  // Changed after the buffers are allocated and filled as grey, and equal on both images so that
  // the copy is not refused for differing types.
  input.type = output.type = 7;
  const std::vector<std::uint8_t> before = Snapshot(output);
  // Lies wholly inside the 6 by 5 image, so it is the type and not an empty clamped region that
  // leaves nothing to write.
  const RegionOfInterest region = Region(1, 1, 4, 3);

  const std::string printed = CapturedStdout([&] {
    ImageProcessor::CopyImage(input, output, &region, true);
    ImageProcessor::ClearImage(output, &region);
  });

  EXPECT_EQ(printed, "");
  EXPECT_EQ(Snapshot(output), before);
}

// Runs the copying and the clearing tests of CopyByType once for each type.
INSTANTIATE_TEST_SUITE_P(Types, CopyByType, testing::ValuesIn(kTypes), TypeParamName);

}  // namespace
