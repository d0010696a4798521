// The one-pass pipeline against the four calls it replaces, byte for byte:
// every size up to 64x64 and random larger ones, every mask size 0..11, both
// grey formulas, the three input types, levels at both ends, 1, 2, 3 and
// every thread, each instruction set of the kernels, and the scene.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kivo/plugin/InstructionSet.h"
#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;
using ImageProcessor::BinarizePipelineSettings;

// The demo's sequence: convert, threshold in place, erode into a work image,
// dilate back. Level 256 sets no pixel, which ThresholdBinarize cannot say.
std::vector<std::uint8_t> FourCalls(const CRasterImage &input, const BinarizePipelineSettings &s) {
  CRasterImage grey(input.width, input.height, eGray8), work(input.width, input.height, eGray8);
  ImageProcessor::ConvertImage(input, grey, s.approximateGray);
  if (s.level == 256)
    ImageProcessor::ClearImage(grey);
  else
    ImageProcessor::ThresholdBinarize(grey, grey, static_cast<unsigned char>(s.level));
  ImageProcessor::Erode(grey, work, s.maskSize);
  ImageProcessor::Dilate(work, grey, s.maskSize);
  return PixelBytes(grey);
}

std::vector<std::uint8_t> Fused(const CRasterImage &input, const BinarizePipelineSettings &s) {
  CRasterImage output(input.width, input.height, eGray8);
  ImageProcessor::RunBinarizePipeline(input, output, s);
  return PixelBytes(output);
}

// Blocks of random colour over noise: long runs for the opening to keep,
// and speckles for it to remove.
std::unique_ptr<CRasterImage> RandomPicture(std::mt19937 &rng, int width, int height, ImageType type) {
  auto image = std::make_unique<CRasterImage>(width, height, type);
  FillRandom(*image, rng);
  const int channels = type == eGray8 ? 1 : 3;
  const std::size_t plane = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (int block = Uniform(rng, 0, 6); block > 0; --block) {
    const int x0 = Uniform(rng, 0, width - 1), y0 = Uniform(rng, 0, height - 1);
    const int x1 = Uniform(rng, x0, width - 1), y1 = Uniform(rng, y0, height - 1);
    const int value = Uniform(rng, 0, 255);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (int c = 0; c < channels; ++c) {
          const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
          const std::size_t at = type == eRGB24Planar ? c * plane + pixel : pixel * channels + c;
          image->pixels[at] = static_cast<std::uint8_t>(value);
        }
  }
  return image;
}

int RandomLevel(std::mt19937 &rng) {
  switch (Uniform(rng, 0, 9)) {
    case 0:
      return 0;
    case 1:
      return 256;
    default:
      return Uniform(rng, 1, 255);
  }
}

ImageType RandomType(std::mt19937 &rng) { return static_cast<ImageType>(Uniform(rng, 0, 2)); }

// 1, 2 and 3 threads, and 0 for every processor when the image is large
// enough to share.
int RandomThreads(std::mt19937 &rng) { return Uniform(rng, 0, 3); }

void ExpectSameAsFourCalls(std::mt19937 &rng, int width, int height, int maskSize) {
  const BinarizePipelineSettings settings{Uniform(rng, 0, 1) == 1, RandomLevel(rng), maskSize, RandomThreads(rng)};
  const ImageType type = RandomType(rng);
  const auto input = RandomPicture(rng, width, height, type);
  ASSERT_EQ(Fused(*input, settings), FourCalls(*input, settings))
      << width << "x" << height << " type " << type << " level " << settings.level << " approximate "
      << settings.approximateGray << " threads " << settings.threads;
}

class EveryMask : public testing::TestWithParam<int> {};

TEST_P(EveryMask, EverySizeUpTo64MatchesTheFourCalls) {
  std::mt19937 rng(1000 + GetParam());
  for (int height = 1; height <= 64; ++height)
    for (int width = 1; width <= 64; ++width) ExpectSameAsFourCalls(rng, width, height, GetParam());
}

TEST_P(EveryMask, RandomSizesUpTo300MatchTheFourCalls) {
  std::mt19937 rng(2000 + GetParam());
  for (int i = 0; i < 40; ++i) ExpectSameAsFourCalls(rng, Uniform(rng, 1, 300), Uniform(rng, 1, 300), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Masks, EveryMask, testing::Range(0, 12));

// The kernels of each set the processor runs, on every thread count, with
// masks that take the 3x3 kernels and wider ones.
TEST(BinarizePipeline, EveryInstructionSetMatchesTheFourCalls) {
  for (const KivoPlugin::InstructionSet set : KivoPlugin::kAllInstructionSets) {
    if (!KivoPlugin::ForceInstructionSet(set)) {
      std::printf("%s: not supported here\n", KivoPlugin::NameOf(set));
      continue;
    }
    SCOPED_TRACE(KivoPlugin::NameOf(set));
    std::mt19937 rng(3000 + static_cast<int>(set));
    for (int i = 0; i < 60; ++i)
      ExpectSameAsFourCalls(rng, Uniform(rng, 1, 300), Uniform(rng, 1, 120), Uniform(rng, 2, 5));
  }
  KivoPlugin::UseBestInstructionSet();
}

// Bands of a 4096x3072 frame on every processor, against one thread.
TEST(BinarizePipeline, ThreadedBandsOfALargeFrameMatchOneThread) {
  std::mt19937 rng(11);
  const auto frame = RandomPicture(rng, 4096, 3072, eRGB24Interleaved);
  for (const int mask : {3, 6}) {
    const BinarizePipelineSettings one{false, 128, mask, 1}, every{false, 128, mask, 0};
    EXPECT_EQ(Fused(*frame, every), Fused(*frame, one)) << "mask " << mask;
  }
}

TEST(BinarizePipeline, SceneMatchesTheFourCallsWithEachFormula) {
  CRasterImage scene;
  ASSERT_TRUE(scene.LoadFromFile(KIVO_SOURCE_DIR "/data/tool_scene.bmp"));
  for (const bool approximate : {false, true})
    for (const int mask : {2, 3, 5, 10}) {
      const BinarizePipelineSettings settings{approximate, 39, mask};
      EXPECT_EQ(Fused(scene, settings), FourCalls(scene, settings)) << "mask " << mask;
    }
}

// Masks 0 and 1: the four calls leave the thresholded image and print the
// erosion's and the dilation's lines; the pipeline gives the same image
// silently.
TEST(BinarizePipeline, MasksBelowTwoGiveTheThresholdedImageWithoutALine) {
  std::mt19937 rng(7);
  const auto input = RandomPicture(rng, 23, 17, eRGB24Interleaved);
  for (const int mask : {1, 0, -5}) {
    const BinarizePipelineSettings settings{false, 100, mask};
    std::vector<std::uint8_t> expected;
    const std::string fourCallLines = CapturedStdout([&] { expected = FourCalls(*input, settings); });
    EXPECT_NE(fourCallLines.find("mask size is too small"), std::string::npos);
    std::vector<std::uint8_t> actual;
    EXPECT_EQ(CapturedStdout([&] { actual = Fused(*input, settings); }), "");
    EXPECT_EQ(actual, expected);
  }
}

struct RefusedCase {
  std::string name;
  int outputWidth, outputHeight;
  ImageType outputType;
  int level;
  std::string line;
};

class RefusedCalls : public testing::TestWithParam<RefusedCase> {};

// A refused call prints one line and leaves every byte of the output alone.
TEST_P(RefusedCalls, PrintOneLineAndWriteNothing) {
  const RefusedCase &c = GetParam();
  const auto input = FilledImage(8, 6, 200, eRGB24Interleaved);
  const auto output = FilledImage(c.outputWidth, c.outputHeight, 0x5A, c.outputType);
  const auto before = Snapshot(*output);
  const BinarizePipelineSettings settings{false, c.level, 3};
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::RunBinarizePipeline(*input, *output, settings); }), c.line);
  EXPECT_EQ(Snapshot(*output), before);
}

const std::string kMismatch = "error: input and output image do not match for ImageProcessor::RunBinarizePipeline\n";
const std::string kLevel = "error: threshold level is out of range for ImageProcessor::RunBinarizePipeline\n";

INSTANTIATE_TEST_SUITE_P(Pipeline, RefusedCalls,
                         testing::Values(RefusedCase{"output narrower", 7, 6, eGray8, 39, kMismatch},
                                         RefusedCase{"output lower", 8, 5, eGray8, 39, kMismatch},
                                         RefusedCase{"colour output", 8, 6, eRGB24Interleaved, 39, kMismatch},
                                         RefusedCase{"level below 0", 8, 6, eGray8, -1, kLevel},
                                         RefusedCase{"level above 256", 8, 6, eGray8, 257, kLevel}),
                         CaseName());

TEST(BinarizePipeline, RefusesAnOutputThatSharesTheInputsPixels) {
  const auto image = FilledImage(8, 6, 200);
  const auto before = Snapshot(*image);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::RunBinarizePipeline(*image, *image, {}); }), kMismatch);
  EXPECT_EQ(Snapshot(*image), before);
}

}  // namespace
