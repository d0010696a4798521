// The closing and the despeckling against simple statements of their
// results: the closing against the toolkit's own dilation then erosion, the
// despeckling against components found by repeated relabelling. Random
// binary images of many sizes and densities, every way of sharing the
// output, and the operations' messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "MorphologyTestSupport.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;
using Pixels = std::vector<std::uint8_t>;
using Operation = std::function<void(const CRasterImage &, CRasterImage &)>;

constexpr std::uint8_t kSentinel = 0xA7;  // in the extra byte behind the pixels

std::unique_ptr<CRasterImage> GreyImage(const Pixels &pixels, int width, int height) {
  auto image = std::make_unique<CRasterImage>(width, height, eGray8);
  std::copy(pixels.begin(), pixels.end(), image->pixels);
  image->pixels[pixels.size()] = kSentinel;
  return image;
}

// The operation's result with its output shared as given; a separate output
// starts full of a byte no operation writes, and its input must stay as it was.
Pixels ResultOf(const Operation &operation, const Pixels &input, int width, int height, Sharing sharing) {
  auto image = GreyImage(input, width, height);
  Pixels result;
  if (sharing == Sharing::eSeparate) {
    auto output = GreyImage(Pixels(input.size(), kUntouched), width, height);
    operation(*image, *output);
    EXPECT_EQ(output->pixels[input.size()], kSentinel);
    EXPECT_EQ(PixelBytes(*image), input);
    result = PixelBytes(*output);
  } else if (sharing == Sharing::eSameRecord) {
    operation(*image, *image);
    result = PixelBytes(*image);
  } else {
    CRasterImage alias;
    Borrow(alias, image->pixels, width, height, eGray8);
    operation(*image, alias);
    result = PixelBytes(*image);
  }
  EXPECT_EQ(image->pixels[input.size()], kSentinel);
  return result;
}

// The toolkit's dilation into a work image, then its erosion.
Pixels DilatedThenEroded(const Pixels &input, int width, int height, int maskSize) {
  auto image = GreyImage(input, width, height);
  CRasterImage work(width, height, eGray8), output(width, height, eGray8);
  ImageProcessor::Dilate(*image, work, maskSize);
  ImageProcessor::Erode(work, output, maskSize);
  return PixelBytes(output);
}

// Ink components by relabelling: every ink pixel starts with its own index
// and takes the smallest label among its 8 neighbours until none changes.
Pixels DespeckledByRelabelling(const Pixels &input, int width, int height, int minimumArea) {
  const int count = width * height;
  std::vector<int> label(count, -1);
  for (int i = 0; i < count; ++i) {
    if (input[i] == 0) label[i] = i;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < count; ++i) {
      if (label[i] < 0) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = i % width + dx, y = i / width + dy;
          if (x < 0 || x >= width || y < 0 || y >= height || label[y * width + x] < 0) continue;
          if (label[y * width + x] < label[i]) {
            label[i] = label[y * width + x];
            changed = true;
          }
        }
      }
    }
  }
  std::map<int, int> area;
  for (int i = 0; i < count; ++i) {
    if (label[i] >= 0) ++area[label[i]];
  }
  Pixels result(count);
  for (int i = 0; i < count; ++i) result[i] = label[i] >= 0 && area[label[i]] >= minimumArea ? 0 : 255;
  return result;
}

struct CleanupCase {
  const char *name;
  bool close;     // else despeckle
  int parameter;  // the mask size or the minimum area
};
void PrintTo(const CleanupCase &c, std::ostream *out) { *out << c.name; }

class CleanupOnRandomImages : public ::testing::TestWithParam<CleanupCase> {
  BuiltInOnly builtInOnly_;
};

TEST_P(CleanupOnRandomImages, EqualsItsStatement) {
  const CleanupCase &c = GetParam();
  std::mt19937 rng(static_cast<std::uint32_t>(1000 + c.parameter));
  const Operation operation = [&](const CRasterImage &in, CRasterImage &out) {
    c.close ? ImageProcessor::Close(in, out, c.parameter) : ImageProcessor::Despeckle(in, out, c.parameter);
  };
  for (const int width : {0, 1, 2, 3, 5, 8, 13, 31, 64}) {
    for (const int height : {0, 1, 3, 4, 9, 30}) {
      for (int round = 0; round < 3; ++round) {
        const Pixels input = RandomBinaryBytes(rng, width, height);
        const Pixels expected = c.close ? DilatedThenEroded(input, width, height, c.parameter)
                                        : DespeckledByRelabelling(input, width, height, c.parameter);
        for (const Sharing sharing : kAllSharings) {
          const Pixels actual = ResultOf(operation, input, width, height, sharing);
          ASSERT_EQ(PictureOf(actual, width), PictureOf(expected, width))
              << width << "x" << height << ", output " << NameOf(sharing) << "\ninput:\n"
              << PictureOf(input, width);
        }
      }
    }
  }
}

const CleanupCase kCleanupCases[] = {
    {"close 2", true, 2},
    {"close 3", true, 3},
    {"close 4", true, 4},
    {"close 5", true, 5},
    {"close 7", true, 7},
    {"close 10", true, 10},
    {"close 27", true, 27},
    {"close 1000001", true, 1000001},
    {"despeckle 0", false, 0},
    {"despeckle 1", false, 1},
    {"despeckle 2", false, 2},
    {"despeckle 3", false, 3},
    {"despeckle 8", false, 8},
    {"despeckle 40", false, 40},
    {"despeckle 100000", false, 100000},
};
INSTANTIATE_TEST_SUITE_P(Table, CleanupOnRandomImages, ::testing::ValuesIn(kCleanupCases), CaseName());

Pixels ResultOfPicture(const Operation &operation, const std::vector<std::string> &picture) {
  const auto image = ImageFromPicture(picture);
  CRasterImage output(image->width, image->height, eGray8);
  operation(*image, output);
  return PixelBytes(output);
}

TEST(Close, RemovesInkThinnerThanTheMask) {
  // The one-pixel stroke goes, the three-pixel one stays; the frame of the
  // mask's radius along the border is 0, as the erosion leaves it.
  const auto close3 = [](const CRasterImage &in, CRasterImage &out) { ImageProcessor::Close(in, out, 3); };
  EXPECT_EQ(
      PictureOf(ResultOfPicture(close3, {"##########", "##.#...###", "##.#...###", "##.#...###", "##########"}), 10),
      Joined({"..........", ".###...##.", ".###...##.", ".###...##.", ".........."}));
}

TEST(Despeckle, EightConnectedComponentsSmallerThanTheArea) {
  // A diagonal pair is one component of 2; the L of 3 is kept at area 3,
  // where the lone pixel and the pair go. Set bytes of any value become 255.
  const auto despeckle3 = [](const CRasterImage &in, CRasterImage &out) { ImageProcessor::Despeckle(in, out, 3); };
  EXPECT_EQ(PictureOf(ResultOfPicture(despeckle3, {".#7####", "#.###.#", "####..#", "#.#####"}), 7),
            Joined({"#######", "#####.#", "####..#", "#######"}));
}

TEST(CleanupMessages, MaskSizeFirstThenTheImages) {
  CRasterImage grey(4, 4, eGray8), other(5, 4, eGray8), colour(4, 4, eRGB24Interleaved);
  std::fill_n(other.pixels, 20, kUntouched);
  std::fill_n(colour.pixels, 48, kUntouched);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::Close(grey, other, 1); }),
            "error: mask size is too small for ImageProcessor::Close\n");
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::Close(grey, other, 3); }),
            "error: input and output image do not match for ImageProcessor::Close\n");
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::Close(colour, colour, 3); }),
            "error: input and output image do not match for ImageProcessor::Close\n");
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::Despeckle(grey, other, 3); }),
            "error: input and output image do not match for ImageProcessor::Despeckle\n");
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::Despeckle(colour, colour, 3); }),
            "error: input and output image do not match for ImageProcessor::Despeckle\n");
  EXPECT_TRUE(std::all_of(other.pixels, other.pixels + 20, [](std::uint8_t v) { return v == kUntouched; }));
  EXPECT_TRUE(std::all_of(colour.pixels, colour.pixels + 48, [](std::uint8_t v) { return v == kUntouched; }));
}

}  // namespace
