/*
 * Checks ThresholdBinarize in two settings: with the plug-in slot empty, so that the built-in code
 * runs, and with a recording entry in the slot that takes or declines the call. Expected pixels
 * come from a plain per-value loop, and refusals are checked through the captured standard output.
 * Image buffers hold one byte beyond the last pixel, and several tests save it before a call to
 * prove that it stays unchanged. The recording entry's state outlives a single test, so it must be
 * reset before each plug-in test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/PluginSlots.h"
#include "tests/support/RandomImages.h"
#include "tests/support/RecordingEntries.h"
#include "tests/support/StandardOutput.h"

using namespace imagetest;
using namespace kivotest;

namespace {

// Compared with the whole captured output, so a second line or a missing newline fails the test
// too.
constexpr const char *kMismatch = "error: input and output image do not match for ImageProcessor::ThresholdBinarize\n";

// Runs each test without a plug-in, whatever the loader found.
class ThresholdTest : public testing::Test {
  ScopedPluginEntry noPlugin_{ePluginThresholdBinarize, nullptr};
};

// The threshold stays an int, so 0 sets every value and 255 sets just the value 255.
std::vector<std::uint8_t> Binarized(const std::vector<std::uint8_t> &grey, int threshold) {
  std::vector<std::uint8_t> result;
  for (const std::uint8_t v : grey) result.push_back(v >= threshold ? 255 : 0);
  return result;
}

// Every grey value against thresholds at both ends and around the demo's
// start value: a pixel equal to the threshold is set, one below is not.
TEST_F(ThresholdTest, EveryValueAgainstTheThreshold) {
  CRasterImage input(256, 1, eGray8);
  for (int v = 0; v < 256; ++v) input.pixels[v] = static_cast<std::uint8_t>(v);
  const std::vector<std::uint8_t> values(input.pixels, input.pixels + 256);

  for (const int threshold : {0, 1, 38, 39, 40, 127, 128, 254, 255}) {
    SCOPED_TRACE(testing::Message() << "threshold " << threshold);
    CRasterImage output(256, 1, eGray8);
    FillRandom(output, threshold);
    // Index 256 is one past the last pixel of a 256x1 image; a loop that runs one too far would
    // change it.
    const std::uint8_t extraByte = output.pixels[256];

    EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(input, output, threshold); }), "");

    EXPECT_EQ(std::vector<std::uint8_t>(output.pixels, output.pixels + 256), Binarized(values, threshold));
    EXPECT_EQ(output.pixels[256], extraByte);
  }
}

TEST_F(ThresholdTest, InPlaceMatchesSeparateOutput) {
  CRasterImage input(37, 23, eGray8);
  FillRandom(input, 41);
  const std::vector<std::uint8_t> grey = Snapshot(input);
  // The snapshot ends with the extra byte, which is dropped here to leave the 37 * 23 = 851
  // pixels.
  const std::vector<std::uint8_t> pixelBytes(grey.begin(), grey.end() - 1);

  CRasterImage separate(37, 23, eGray8);
  ImageProcessor::ThresholdBinarize(input, separate, 100);
  const std::vector<std::uint8_t> expected = Binarized(pixelBytes, 100);
  EXPECT_EQ(std::vector<std::uint8_t>(separate.pixels, separate.pixels + expected.size()), expected);

  // The same record, and a second record over the same buffer.
  ImageProcessor::ThresholdBinarize(input, input, 100);
  EXPECT_EQ(std::vector<std::uint8_t>(input.pixels, input.pixels + expected.size()), expected);

  // The grey values must be restored first: binarizing the 0/255 result again at 100 gives the
  // same picture, so a call that did nothing would pass.
  std::copy(grey.begin(), grey.end(), input.pixels);
  // The two records have different addresses but share one buffer, so comparing record pointers
  // would not reveal the overlap.
  CRasterImage borrowed(37, 23, eGray8, true);
  borrowed.pixels = input.pixels;
  ImageProcessor::ThresholdBinarize(input, borrowed, 100);
  EXPECT_EQ(std::vector<std::uint8_t>(input.pixels, input.pixels + expected.size()), expected);
  EXPECT_EQ(input.pixels[expected.size()], grey.back());
}

// In the last two rows both sides agree in size and type; they are refused because the images are
// not grey.
const RefusedPair kMismatches[] = {
    {"OtherWidth", 20, 10, eGray8, 21, 10, eGray8},
    {"OtherHeight", 20, 10, eGray8, 20, 11, eGray8},
    {"GreyToColour", 20, 10, eGray8, 20, 10, eRGB24Interleaved},
    {"BothInterleaved", 20, 10, eRGB24Interleaved, 20, 10, eRGB24Interleaved},
    {"BothPlanar", 20, 10, eRGB24Planar, 20, 10, eRGB24Planar},
};

// Deriving from ThresholdTest keeps the slot empty; a plug-in that took the call would do so
// before the mismatch is reported.
class ThresholdMismatch : public ThresholdTest, public testing::WithParamInterface<RefusedPair> {};

TEST_P(ThresholdMismatch, PrintsOneLineAndLeavesOutputAlone) {
  const RefusedPair &c = GetParam();
  CRasterImage input(c.inputWidth, c.inputHeight, c.inputType);
  CRasterImage output(c.outputWidth, c.outputHeight, c.outputType);
  FillRandom(input, 42);
  FillRandom(output, 43);
  const std::vector<std::uint8_t> before = Snapshot(output);

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(input, output, 39); }), kMismatch);
  EXPECT_EQ(Snapshot(output), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThresholdMismatch, testing::ValuesIn(kMismatches), CaseName());

TEST_F(ThresholdTest, ZeroSizeImagesWriteAndPrintNothing) {
  for (const auto &[width, height] : kZeroSizes) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    GuardedImage input(width, height, eGray8, 200);
    GuardedImage output(width, height, eGray8, 7);
    const std::vector<std::uint8_t> before = output.AllBytes();
    // Threshold 0 sets whatever pixel is processed, so a stray write would show as 255.
    EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(input.image, output.image, 0); }), "");
    EXPECT_EQ(output.AllBytes(), before);
  }
}

// ---- Plug-in offer ----

class ThresholdPluginTest : public testing::Test {
 protected:
  // The call counts and the result left by one test would otherwise carry over into the next.
  void SetUp() override { RecordedEntries().Reset(); }

  ScopedPluginEntry entry_{ePluginThresholdBinarize, &RecordingThresholdEntry};
};

TEST_F(ThresholdPluginTest, TakenCallRunsNothingElseEvenForColourImages) {
  CRasterImage input(20, 10, eRGB24Planar);
  CRasterImage output(20, 10, eRGB24Planar);
  FillRandom(input, 44);
  FillRandom(output, 45);
  std::vector<std::uint8_t> expected = Snapshot(output);
  // The entry marks the first output byte, and repeating that changes nothing, so one comparison
  // after the loops covers all the calls.
  expected[0] = kEntryMark;

  // 256 has a zero low byte, so a result narrowed to eight bits would wrongly count as declined.
  for (const int result : {1, -1, 256})  // any nonzero result takes the call
    for (const int threshold : {0, 39, 255}) {
      SCOPED_TRACE(testing::Message() << "result " << result << ", threshold " << threshold);
      RecordedEntries().result = result;
      EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(input, output, threshold); }), "");
      EXPECT_EQ(RecordedEntries().last.input, &input);
      EXPECT_EQ(RecordedEntries().last.output, &output);
      EXPECT_EQ(RecordedEntries().last.value, threshold);
    }
  // Three results times three thresholds: the entry ran exactly once per call.
  EXPECT_EQ(RecordedEntries().last.count, 9);
  EXPECT_EQ(Snapshot(output), expected);
}

TEST_F(ThresholdPluginTest, DeclinedCallRunsAsWithoutPlugin) {
  CRasterImage input(37, 23, eGray8);
  CRasterImage output(37, 23, eGray8);
  FillRandom(input, 46);
  FillRandom(output, 47);
  const std::vector<std::uint8_t> grey = Snapshot(input);
  const std::uint8_t extraByte = output.pixels[BufferSize(output) - 1];

  // No result is set here, so declining depends on Reset leaving it at zero.
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(input, output, 128); }), "");
  EXPECT_EQ(RecordedEntries().last.count, 1);
  EXPECT_EQ(RecordedEntries().last.value, 128);
  // The snapshot's extra byte is binarized along with the pixels, so the last element has to be
  // replaced by the output's own earlier byte.
  std::vector<std::uint8_t> expected = Binarized(grey, 128);
  expected.back() = extraByte;  // the extra byte is not a pixel
  EXPECT_EQ(Snapshot(output), expected);

  CRasterImage colour(37, 23, eRGB24Interleaved);
  FillRandom(colour, 48);
  const std::vector<std::uint8_t> before = Snapshot(colour);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ThresholdBinarize(colour, colour, 128); }), kMismatch);
  // The count rises although the colour image is refused: the plug-in is offered the call before
  // the formats are checked.
  EXPECT_EQ(RecordedEntries().last.count, 2);
  EXPECT_EQ(Snapshot(colour), before);
}

}  // namespace
