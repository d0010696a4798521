/*
 * Checks ImageProcessor::ConvertImage against a per-pixel statement of its result, for whole
 * images and for regions and with both grey formulas. Outputs are filled with random bytes before
 * the call and compared as whole buffers after it, so a write outside the expected pixels shows up
 * too. ConvertTest takes the plug-in away so that the built-in conversion runs, while
 * ConvertPluginTest installs a recording entry and checks when the call is offered to it and what
 * it receives. Mismatched sizes, an unknown type and zero sizes must leave the output as it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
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

// Compared with the entire captured output, so a second line or a missing newline fails as well.
constexpr const char *kMismatch = "error: input and output image do not match for ImageProcessor::ConvertImage\n";

// The weights add up to 32768, which is 1 << 15, so equal channels keep their value and the result
// never exceeds 255. Adding 16384 rounds to nearest: (255, 0, 0) gives 2514619 >> 15 = 76.
std::uint8_t WeightedGrey(int r, int g, int b) { return (9797 * r + 19235 * g + 3736 * b + 16384) >> 15; }
// Weights 1, 2, 1 over 4, with 2 added for rounding: (10, 20, 30) gives 82 >> 2 = 20, where the
// weighted formula gives 18.
std::uint8_t QuarterWeightGrey(int r, int g, int b) { return (r + 2 * g + b + 2) >> 2; }

// Runs each test without a plug-in, whatever the loader found.
class ConvertTest : public testing::Test {
  // Lives as long as the fixture object, which gtest creates anew for each test.
  ScopedPluginEntry noPlugin_{ePluginConvertImage, nullptr};
};

// ---- Grey formulas ----

struct GreyCase {
  int red, green, blue;
  // Expected grey with approximateGray false and true, in that order; written as literals so that
  // the formulas above are not used to check themselves.
  int weighted, quarterWeight;
};

TEST_F(ConvertTest, GreyFormulasGiveTheirValues) {
  std::vector<GreyCase> cases = {
      {255, 0, 0, 76, 64},  {0, 255, 0, 150, 128}, {0, 0, 255, 29, 64}, {255, 255, 255, 255, 255}, {0, 0, 0, 0, 0},
      {10, 20, 30, 18, 20}, {1, 0, 0, 0, 0},       {0, 1, 0, 1, 1},     {255, 255, 0, 226, 191},
  };
  for (int v = 0; v < 256; ++v) cases.push_back({v, v, v, v, v});  // equal channels keep their value
  const int count = static_cast<int>(cases.size());

  for (const ImageType from : {eRGB24Interleaved, eRGB24Planar}) {
    // One column per case in an image one row high, so x is the case index in the colour image and
    // in both results.
    CRasterImage colour(count, 1, from);
    for (int x = 0; x < count; ++x) {
      Channel(colour, x, 0, 0) = static_cast<std::uint8_t>(cases[x].red);
      Channel(colour, x, 0, 1) = static_cast<std::uint8_t>(cases[x].green);
      Channel(colour, x, 0, 2) = static_cast<std::uint8_t>(cases[x].blue);
    }
    CRasterImage weighted(count, 1, eGray8);
    CRasterImage quarter(count, 1, eGray8);
    ImageProcessor::ConvertImage(colour, weighted, false);
    ImageProcessor::ConvertImage(colour, quarter, true);
    for (int x = 0; x < count; ++x) {
      const GreyCase &c = cases[x];
      SCOPED_TRACE(testing::Message() << TypeName(from) << " (" << c.red << ", " << c.green << ", " << c.blue << ")");
      EXPECT_EQ(weighted.pixels[x], c.weighted);
      EXPECT_EQ(quarter.pixels[x], c.quarterWeight);
    }
  }
}

// ---- Every pair of types, whole image and clamped regions ----

using TypePair = std::pair<ImageType, ImageType>;

// All nine ordered pairs of the three types. The same-type pairs are included because ConvertImage
// has to act as a plain copy for them.
constexpr TypePair kTypePairs[] = {
    {eRGB24Interleaved, eGray8},
    {eRGB24Planar, eGray8},
    {eRGB24Interleaved, eRGB24Planar},
    {eRGB24Planar, eRGB24Interleaved},
    {eGray8, eRGB24Interleaved},
    {eGray8, eRGB24Planar},
    {eGray8, eGray8},
    {eRGB24Interleaved, eRGB24Interleaved},
    {eRGB24Planar, eRGB24Planar},
};

// Serves as a gtest parameter name, which may hold only letters, digits and underscores, and as a
// label in failure traces.
std::string PairName(const TypePair &pair) { return std::string(TypeName(pair.first)) + "To" + TypeName(pair.second); }

// Channel k of output pixel (x, y) converted from input.
std::uint8_t ConvertedChannel(const CRasterImage &input, const CRasterImage &output, bool approximateGray, int x, int y,
                              int k) {
  // Without a reduction to grey the value is taken over unchanged: a grey input supplies its
  // single channel for every k, and a change of RGB layout keeps channel k. Only RGB to grey
  // reaches the formulas, and there k plays no part.
  if (input.type == eGray8 || output.type != eGray8) return Channel(input, x, y, input.type == eGray8 ? 0 : k);
  const int r = Channel(input, x, y, 0), g = Channel(input, x, y, 1), b = Channel(input, x, y, 2);
  return approximateGray ? QuarterWeightGrey(r, g, b) : WeightedGrey(r, g, b);
}

// Converts a random image with both grey formulas and checks every byte of
// the output: converted where covered(x, y), untouched elsewhere.
template <typename Covered>
void ExpectConversion(const TypePair &pair, const RegionOfInterest *region, Covered covered) {
  // Both flag values run for pairs without a grey formula too; the flag must make no difference
  // there, since ConvertedChannel ignores it.
  for (const bool approximateGray : {false, true}) {
    SCOPED_TRACE(approximateGray ? "quarter-weight grey" : "weighted grey");
    CRasterImage input(kRegionImageWidth, kRegionImageHeight, pair.first);
    CRasterImage output(kRegionImageWidth, kRegionImageHeight, pair.second);
    FillRandom(input, 21);
    // A different seed from the input's, so that pixels the conversion skips do not already hold
    // the right values.
    FillRandom(output, 22);
    CRasterImage expected(output, false);
    // Starts from the output's own bytes, including the extra byte behind the pixels. Whatever the
    // loop below does not overwrite is thereby expected to stay unchanged.
    std::memcpy(expected.pixels, output.pixels, BufferSize(output));
    for (int y = 0; y < output.height; ++y)
      for (int x = 0; x < output.width; ++x)
        for (int k = 0; k < ChannelCount(output); ++k)
          if (covered(x, y)) Channel(expected, x, y, k) = ConvertedChannel(input, output, approximateGray, x, y, k);
    // Taken before the call, to show that the conversion leaves its input alone.
    const std::vector<std::uint8_t> inputBefore = Snapshot(input);

    EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, output, approximateGray, region); }), "");

    EXPECT_EQ(Snapshot(output), Snapshot(expected));
    EXPECT_EQ(Snapshot(input), inputBefore);
  }
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// testing::Test base beside the one from ConvertTest.
class ConvertPair : public ConvertTest, public testing::WithParamInterface<TypePair> {};

TEST_P(ConvertPair, WholeImageConvertsEveryPixel) {
  ExpectConversion(GetParam(), nullptr, [](int, int) { return true; });
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConvertPair, testing::ValuesIn(kTypePairs),
                         [](const testing::TestParamInfo<TypePair> &info) { return PairName(info.param); });

using PairAndRegion = std::tuple<TypePair, RegionCase>;

class ConvertRegion : public ConvertTest, public testing::WithParamInterface<PairAndRegion> {};

TEST_P(ConvertRegion, ConvertsOnlyTheClampedRegion) {
  const auto &[pair, regionCase] = GetParam();
  const RegionOfInterest region = regionCase.AsRegion();
  // The region goes to ConvertImage as given, even where it reaches beyond the image; Covers
  // states which pixels remain after clamping.
  ExpectConversion(pair, &region, [&](int x, int y) { return regionCase.Covers(x, y); });
}

// Combine crosses every type pair with every region case.
INSTANTIATE_TEST_SUITE_P(Regions, ConvertRegion,
                         testing::Combine(testing::ValuesIn(kTypePairs), testing::ValuesIn(kRegionCases)),
                         [](const testing::TestParamInfo<PairAndRegion> &info) {
                           return PairName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

TEST_F(ConvertTest, InterleavedToPlanarAndBackRestoresEveryByte) {
  CRasterImage original(41, 17, eRGB24Interleaved);
  CRasterImage planar(41, 17, eRGB24Planar);
  CRasterImage back(41, 17, eRGB24Interleaved);
  FillRandom(original, 23);
  FillRandom(back, 24);
  // The extra byte behind the pixels is not converted, so it is made equal beforehand; otherwise
  // the comparison of whole buffers could fail on it.
  back.pixels[BufferSize(back) - 1] = original.pixels[BufferSize(original) - 1];

  ImageProcessor::ConvertImage(original, planar, false);
  ImageProcessor::ConvertImage(planar, back, false);

  EXPECT_EQ(Snapshot(back), Snapshot(original));
}

// ---- Nothing converted ----

const RefusedPair kMismatches[] = {
    {"GreyOtherWidth", 20, 10, eGray8, 21, 10, eGray8},
    {"GreyOtherHeight", 20, 10, eGray8, 20, 9, eGray8},
    {"InterleavedToGreyOtherWidth", 20, 10, eRGB24Interleaved, 19, 10, eGray8},
    {"PlanarToInterleavedSwappedSides", 20, 10, eRGB24Planar, 10, 20, eRGB24Interleaved},
};

class ConvertMismatch : public ConvertTest, public testing::WithParamInterface<RefusedPair> {};

TEST_P(ConvertMismatch, PrintsOneLineAndLeavesOutputAlone) {
  const RefusedPair &c = GetParam();
  CRasterImage input(c.inputWidth, c.inputHeight, c.inputType);
  CRasterImage output(c.outputWidth, c.outputHeight, c.outputType);
  FillRandom(input, 25);
  FillRandom(output, 26);
  const std::vector<std::uint8_t> before = Snapshot(output);
  // Lies inside both images of each case, so the refusal must come from comparing the image sizes
  // and not from the region.
  const RegionOfInterest region = Region(0, 0, 5, 5);

  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, output, true); }), kMismatch);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, output, false, &region); }), kMismatch);
  EXPECT_EQ(Snapshot(output), before);
}

// The swapped-sides case has 200 pixels in both images, so a check of the pixel count alone would
// miss it.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertMismatch, testing::ValuesIn(kMismatches), CaseName());

// A type without a conversion is passed over silently, unlike a size mismatch, which prints a
// line. The sizes are equal here so that the mismatch message cannot come into play.
TEST_F(ConvertTest, PairWithoutConversionWritesAndPrintsNothing) {
  const RegionOfInterest region = Region(1, 1, 3, 3);
  for (const bool unknownIsInput : {false, true}) {
    CRasterImage input(6, 5, eGray8);
    CRasterImage output(6, 5, eGray8);
    // Both images are allocated and filled as grey before one of them gets the unknown type, so
    // the buffers have a known size and content.
    FillRandom(input, 27);
    FillRandom(output, 28);
    (unknownIsInput ? input : output).type = 7;
    const std::vector<std::uint8_t> before = Snapshot(output);

    const std::string printed = CapturedStdout([&] {
      ImageProcessor::ConvertImage(input, output, false);
      ImageProcessor::ConvertImage(input, output, true, &region);
    });

    EXPECT_EQ(printed, "");
    EXPECT_EQ(Snapshot(output), before);
  }
}

TEST_F(ConvertTest, ZeroSizeImagesWriteAndPrintNothing) {
  // On an image of width 0 the last column is -1, so clamping this region leaves nothing to
  // convert.
  const RegionOfInterest region = Region(0, 0, 3, 3);
  for (const TypePair &pair : kTypePairs)
    for (const auto &[width, height] : kZeroSizes) {
      SCOPED_TRACE(testing::Message() << PairName(pair) << " " << width << "x" << height);
      GuardedImage input(width, height, pair.first, 0x11);
      GuardedImage output(width, height, pair.second, 0x22);
      const std::vector<std::uint8_t> before = output.AllBytes();
      const std::string printed = CapturedStdout([&] {
        ImageProcessor::ConvertImage(input.image, output.image, false);
        ImageProcessor::ConvertImage(input.image, output.image, true, &region);
      });
      EXPECT_EQ(printed, "");
      EXPECT_EQ(output.AllBytes(), before);
    }
}

// ---- Plug-in offer ----

class ConvertPluginTest : public testing::Test {
 protected:
  // The record is shared between tests, and the call counts checked below are right only if each
  // test starts from a fresh one.
  void SetUp() override { RecordedEntries().Reset(); }

  ScopedPluginEntry entry_{ePluginConvertImage, &RecordingConvertEntry};
};

// The images differ in width, which would print the mismatch line in the built-in code. Silence
// therefore shows that the plug-in is asked before the sizes are compared.
TEST_F(ConvertPluginTest, TakenCallRunsNothingElseEvenForMismatchedImages) {
  CRasterImage input(20, 10, eRGB24Interleaved);
  CRasterImage output(21, 10, eGray8);
  FillRandom(input, 29);
  FillRandom(output, 30);
  std::vector<std::uint8_t> expected = Snapshot(output);
  // The entry marks the first output byte when it takes a call; every other byte must stay, as the
  // built-in conversion may not run afterwards.
  expected[0] = kEntryMark;
  const RegionOfInterest region = Region(2, 2, 6, 6);

  // -1 would fail a test for positive results, and 256 would become 0 if the result were narrowed
  // to a byte.
  for (const int result : {1, -1, 256})  // any nonzero result takes the call
    for (const bool approximateGray : {true, false}) {
      SCOPED_TRACE(testing::Message() << "result " << result << ", approximateGray " << approximateGray);
      RecordedEntries().result = result;
      EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, output, approximateGray, &region); }), "");
      EXPECT_EQ(RecordedEntries().last.input, &input);
      EXPECT_EQ(RecordedEntries().last.output, &output);
      EXPECT_EQ(RecordedEntries().last.value, approximateGray ? 1 : 0);
      // The caller's own pointer arrives, not a clamped copy of the region.
      EXPECT_EQ(RecordedEntries().last.region, &region);
    }
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, output, true); }), "");
  EXPECT_EQ(RecordedEntries().last.region, nullptr);
  // Three results times two flag values in the loop, plus the call without a region.
  EXPECT_EQ(RecordedEntries().last.count, 7);
  EXPECT_EQ(Snapshot(output), expected);
}

// Sets no result, so it relies on the entry declining after Reset. A declined call must give the
// same pixels and the same refusal as a call with no plug-in.
TEST_F(ConvertPluginTest, DeclinedCallRunsAsWithoutPlugin) {
  const RegionOfInterest region = Region(3, 2, 30, 12);

  CRasterImage input(37, 23, eRGB24Planar);
  CRasterImage declined(37, 23, eGray8);
  CRasterImage reference(37, 23, eGray8);
  FillRandom(input, 31);
  FillRandom(declined, 32);
  // The same seed as for declined: the pixels outside the region are not written, so they agree
  // only if both outputs start out equal.
  FillRandom(reference, 32);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, declined, true, &region); }), "");
  {
    // Replaces the recording entry for the reference call only; the count of 2 further down needs
    // the recording entry back in place after this block.
    ScopedPluginEntry noPlugin(ePluginConvertImage, nullptr);
    ImageProcessor::ConvertImage(input, reference, true, &region);
  }
  // Still 1 after two conversions, which shows that the reference call did not reach the recording
  // entry.
  EXPECT_EQ(RecordedEntries().last.count, 1);
  EXPECT_EQ(RecordedEntries().last.value, 1);
  EXPECT_EQ(Snapshot(declined), Snapshot(reference));

  // One column narrower than the input, so the declined call runs into the built-in size check.
  CRasterImage narrower(36, 23, eGray8);
  FillRandom(narrower, 33);
  const std::vector<std::uint8_t> before = Snapshot(narrower);
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::ConvertImage(input, narrower, false); }), kMismatch);
  // The entry was offered the mismatched call as well, before the refusal was printed.
  EXPECT_EQ(RecordedEntries().last.count, 2);
  EXPECT_EQ(Snapshot(narrower), before);
}

}  // namespace
