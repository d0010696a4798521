// The streamed pipeline against the in-memory one, byte for byte, over a
// table of sizes, every mask 0..11, both grey formulas and both row types;
// with every local method, closing and inversion against the whole-image
// operations; that it reads and writes each row once, in order, and stops
// where a row function fails; and the automatic levels of a stream against
// AutomaticLevel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/BinarizeStream.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;
using ImageProcessor::BinarizePipelineSettings;
using ImageProcessor::BinarizeRowStream;
using ImageProcessor::BinarizeStreamSettings;

// A stream over an image in memory that counts what it was asked for.
struct ImageStream {
  // The three functions capture this, so an ImageStream has to stay where it was built: the stream
  // of a copy would still read, count and write through the first object. Inside them the image is
  // reached as this->image, the member, because the constructor's parameter of the same name is
  // not captured.
  explicit ImageStream(const CRasterImage &image) : image(image) {
    stream.width = image.width;
    stream.height = image.height;
    stream.type = static_cast<ImageType>(image.type);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bytesPerPixel);
    // The failure is tested before the copy and the count, so a refused call leaves rowsRead at
    // failReadAt. With failReadAt = 12 the rows 0..11 are delivered, the thirteenth call returns
    // false and rowsRead stays 12.
    stream.readRow = [this, rowBytes](std::uint8_t *row) {
      if (rowsRead == failReadAt) return false;
      std::memcpy(row, this->image.pixels + rowBytes * static_cast<std::size_t>(rowsRead++), rowBytes);
      return true;
    };
    // Resetting rowsRead means that after a restart it counts the last pass alone. The number of
    // passes has to be read from restarts, and what was already written is kept.
    stream.restart = [this] {
      ++restarts;
      rowsRead = 0;
      return true;
    };
    // The output has one byte per pixel whatever the input type, so the bytes written divided by
    // the width give the number of finished rows. For width 40 and failWriteAt = 4 the call made
    // with 160 bytes stored is refused, and 160 bytes remain.
    stream.writeRow = [this](const std::uint8_t *row) {
      if (static_cast<int>(written.size()) / std::max(1, this->image.width) == failWriteAt) return false;
      written.insert(written.end(), row, row + this->image.width);
      return true;
    };
  }
  // Held by reference, not copied: the image must outlive the stream that reads it.
  const CRasterImage &image;
  BinarizeRowStream stream;
  int rowsRead = 0, restarts = 0;
  // Both counts start at 0 and are never negative, so -1 never matches and the stream does not
  // fail unless a test sets one of these.
  int failReadAt = -1, failWriteAt = -1;
  std::vector<std::uint8_t> written;
};

// The result goes to an image of its own because RunBinarizePipeline refuses an output that shares
// the input's pixels.
std::vector<std::uint8_t> InMemory(const CRasterImage &input, const BinarizePipelineSettings &settings) {
  CRasterImage output(input.width, input.height, eGray8);
  ImageProcessor::RunBinarizePipeline(input, output, settings);
  return PixelBytes(output);
}

struct MaskCase {
  std::string name;
  int maskSize;
};

class StreamedPipeline : public ::testing::TestWithParam<MaskCase> {};

// Several sizes are smaller than the larger masks in one or both directions, such as 1x1 or 2x23
// under mask 11, so the top and bottom borders meet within one mask. The seed depends on the mask
// alone, which makes a failing case repeatable.
TEST_P(StreamedPipeline, EqualsTheInMemoryResultOnEverySizeOfTheTable) {
  const int sizes[][2] = {{1, 1},   {1, 9},  {9, 1},  {2, 2},  {3, 3},  {4, 7},   {7, 4},    {11, 11}, {12, 13},
                          {17, 16}, {23, 2}, {2, 23}, {64, 5}, {5, 64}, {64, 64}, {300, 13}, {13, 300}};
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam().maskSize) * 7919u);
  for (const auto &size : sizes) {
    // The planar type is left out because the stream refuses it.
    for (const ImageType type : {eGray8, eRGB24Interleaved}) {
      CRasterImage input(size[0], size[1], type);
      FillRandom(input, rng);
      BinarizePipelineSettings settings;
      settings.maskSize = GetParam().maskSize;
      settings.approximateGray = Uniform(rng, 0, 1) == 1;
      // Level 0 has a draw of its own, one value out of 0..12, so this end of the range turns up
      // far more often than in an even draw over 0..255.
      settings.level = Uniform(rng, 0, 12) == 0 ? 0 : Uniform(rng, 1, 255);
      settings.threads = 1;
      ImageStream rows(input);
      ASSERT_TRUE(ImageProcessor::RunBinarizeStream(rows.stream, settings));
      // The reader moves on one row per call, so a count equal to the height shows that the pass
      // neither stopped early nor asked for a row too many.
      EXPECT_EQ(rows.rowsRead, input.height);
      // Comparing the whole vectors also checks the number of rows: a row missing, repeated or out
      // of order changes the length or the bytes.
      EXPECT_EQ(rows.written, InMemory(input, settings))
          << size[0] << "x" << size[1] << " type " << type << " level " << settings.level;
    }
  }
}

// Masks 0 and 1 do no opening and give the thresholded rows; from 2 on, a row of the result
// depends on its neighbours, with even and odd masks both covered.
const MaskCase kMasks[] = {{"mask 0", 0}, {"mask 1", 1}, {"mask 2", 2},   {"mask 3", 3},
                           {"mask 4", 4}, {"mask 5", 5}, {"mask 6", 6},   {"mask 7", 7},
                           {"mask 8", 8}, {"mask 9", 9}, {"mask 10", 10}, {"mask 11", 11}};
INSTANTIATE_TEST_SUITE_P(Table, StreamedPipeline, ::testing::ValuesIn(kMasks), CaseName());

TEST(StreamedPipelineFailures, StopAtTheRowThatFails) {
  CRasterImage input(40, 30, eRGB24Interleaved);
  FillRandom(input, 5u);
  for (const int mask : {0, 3, 7}) {
    BinarizePipelineSettings settings;
    settings.maskSize = mask;
    ImageStream cutShort(input);
    cutShort.failReadAt = 12;
    EXPECT_FALSE(ImageProcessor::RunBinarizeStream(cutShort.stream, settings));
    // The refused call is not counted, so 12 means that reading got exactly as far as the failing
    // row and did not start over.
    EXPECT_EQ(cutShort.rowsRead, 12);
    // This is an upper bound, not an exact count: a mask needs rows below the one it finishes, so
    // fewer than 12 rows may be complete when the reading ends.
    EXPECT_LE(cutShort.written.size(), std::size_t{12} * 40) << "rows past the failure were written";
    ImageStream fullDisk(input);
    fullDisk.failWriteAt = 4;
    EXPECT_FALSE(ImageProcessor::RunBinarizeStream(fullDisk.stream, settings));
    EXPECT_EQ(fullDisk.written.size(), std::size_t{4} * 40);
    // Reading may run ahead of writing by an amount that depends on the mask, so the test asks
    // only that it ended before the last of the 30 rows.
    EXPECT_LT(fullDisk.rowsRead, input.height) << "the pass went on after the writer failed";
  }
}

TEST(StreamedPipelineFailures, RefuseWhatTheyCannotRun) {
  // In a planar image the three channels of a pixel lie a whole plane apart, so no single row
  // holds a complete pixel.
  CRasterImage planar(8, 8, eRGB24Planar);
  FillRandom(planar, 3u);
  ImageStream rows(planar);
  const std::string line =
      CapturedStdout([&] { EXPECT_FALSE(ImageProcessor::RunBinarizeStream(rows.stream, BinarizePipelineSettings{})); });
  EXPECT_EQ(line, "error: input image is not valid for ImageProcessor::RunBinarizeStream\n");
  // The refusal has to come before any row is consumed.
  EXPECT_EQ(rows.rowsRead, 0);
  CRasterImage grey(8, 8, eGray8);
  FillRandom(grey, 4u);
  ImageStream levelTooHigh(grey);
  BinarizePipelineSettings settings;
  // The in-memory pipeline has the same upper bound: 256 is still a level, the one that sets no
  // pixel, and 257 is refused.
  settings.level = 257;
  const std::string level =
      CapturedStdout([&] { EXPECT_FALSE(ImageProcessor::RunBinarizeStream(levelTooHigh.stream, settings)); });
  EXPECT_EQ(level, "error: threshold level is out of range for ImageProcessor::RunBinarizeStream\n");
}

TEST(StreamOtsuLevel, IsOtsuThresholdOfTheGreyImageAndKeepsIt) {
  std::mt19937 rng(11);
  for (const ImageType type : {eGray8, eRGB24Interleaved}) {
    for (const bool approximate : {false, true}) {
      CRasterImage input(Uniform(rng, 1, 200), Uniform(rng, 1, 120), type);
      FillRandom(input, rng);
      // Dividing by 3 brings the upper half down to 0..85, while the lower half keeps 0..255. An
      // image one row high has no upper half (1 / 2 is 0) and stays as drawn.
      for (int y = 0; y < input.height / 2; ++y)  // a darker half: two classes
        for (int x = 0; x < input.width * input.bytesPerPixel; ++x)
          input.pixels[y * input.width * input.bytesPerPixel + x] /= 3;
      CRasterImage expectedGrey(input.width, input.height, eGray8), kept(input.width, input.height, eGray8);
      ImageProcessor::ConvertImage(input, expectedGrey, approximate);
      // Each call uses up its stream, so the call that keeps the grey image and the one that does
      // not get a stream each.
      ImageStream once(input), twice(input);
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(once.stream, approximate, &kept),
                ImageProcessor::OtsuThreshold(expectedGrey));
      EXPECT_EQ(PixelBytes(kept), PixelBytes(expectedGrey));
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(twice.stream, approximate),
                ImageProcessor::OtsuThreshold(expectedGrey));
      twice.failReadAt = 0;
      // The finished pass left rowsRead at the height. Setting it back to 0 makes it equal
      // failReadAt, so the very first read fails; without this the reader would not refuse and
      // would copy from beyond the last row.
      twice.rowsRead = 0;
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(twice.stream, approximate), -1);
    }
  }
}

// What the whole-image operations give for the settings, as the batch
// command calls them.
std::vector<std::uint8_t> WholeImage(const CRasterImage &input, const BinarizeStreamSettings &settings) {
  CRasterImage result(input.width, input.height, eGray8), work(input.width, input.height, eGray8);
  // LocalThreshold only thresholds, so the opening follows here as separate calls; in the other
  // branch RunBinarizePipeline does both. Sizes below 2 are skipped since Erode and Dilate print
  // an error line for them.
  if (settings.local) {
    CRasterImage grey(input.width, input.height, eGray8);
    ImageProcessor::ConvertImage(input, grey, settings.pipeline.approximateGray);
    ImageProcessor::LocalThreshold(grey, result, *settings.local);
    if (settings.pipeline.maskSize >= 2) {
      ImageProcessor::Erode(result, work, settings.pipeline.maskSize);
      ImageProcessor::Dilate(work, result, settings.pipeline.maskSize);
    }
  } else {
    ImageProcessor::RunBinarizePipeline(input, result, settings.pipeline);
  }
  // The order is part of the expected result: opening, closing, despeckling, then inversion.
  // Inverting earlier would make the closing and the despeckling work on the opposite colour.
  if (settings.closeSize >= 2) ImageProcessor::Close(result, result, settings.closeSize);
  if (settings.despeckleArea >= 2) ImageProcessor::Despeckle(result, result, settings.despeckleArea);
  std::vector<std::uint8_t> bytes = PixelBytes(result);
  if (settings.invert)
    for (std::uint8_t &byte : bytes) byte = static_cast<std::uint8_t>(255 - byte);
  return bytes;
}

struct StepsCase {
  std::string name;
  std::optional<LocalMethod> method;  // none: a fixed level
};

class StreamedSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(StreamedSteps, EqualTheWholeImageOperationsOnEverySizeOfTheTable) {
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {3, 3}, {7, 4}, {12, 13}, {23, 2}, {2, 23}, {64, 40}, {97, 13}};
  // The seed is the length of the name, and the draws do not depend on the method. Niblack,
  // Sauvola and Bernsen, seven letters each, therefore see the same pictures and settings.
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam().name.size()) * 104729u);
  int round = 0;
  for (const auto &size : sizes) {
    for (const int window : {1, 3, 7, 25}) {
      // Most settings follow from round, which runs from 0 to 39. Type and opening mask repeat in
      // step with the four windows, so window 7 always comes with grey input and mask 3, while the
      // closing size changes with the image size. Round 13, for example, is size 3x3, window 3,
      // colour, mask 2, closing 4, despeckling 30, not inverted.
      const ImageType type = round % 2 == 0 ? eGray8 : eRGB24Interleaved;
      CRasterImage input(size[0], size[1], type);
      FillRandom(input, rng);
      BinarizeStreamSettings settings;
      settings.pipeline.approximateGray = Uniform(rng, 0, 1) == 1;
      settings.pipeline.level = Uniform(rng, 1, 255);
      settings.pipeline.maskSize = std::vector<int>{0, 2, 3, 5}[static_cast<std::size_t>(round % 4)];
      settings.closeSize = std::vector<int>{0, 2, 3, 4, 7}[static_cast<std::size_t>(round / 4 % 5)];
      settings.invert = round % 3 == 0;
      settings.despeckleArea = std::vector<int>{0, 2, 5, 30, 1000}[static_cast<std::size_t>(round % 5)];
      // With a fixed level, local stays empty and the window has no effect; the four windows then
      // just supply four rounds with other settings.
      if (GetParam().method) {
        settings.local = LocalThresholdDefaults(*GetParam().method);
        settings.local->window = window;
        settings.local->threads = 1;
      }
      ++round;
      ImageStream rows(input);
      ASSERT_TRUE(ImageProcessor::RunBinarizeStream(rows.stream, settings));
      EXPECT_EQ(rows.rowsRead, input.height);
      // Wolf-Jolion uses figures of the whole image, so it needs a pass before the one that
      // writes; rowsRead above then counts the second pass. An empty method compares unequal to
      // eWolf and so expects no restart.
      EXPECT_EQ(rows.restarts, GetParam().method == LocalMethod::eWolf ? 1 : 0);
      EXPECT_EQ(rows.written, WholeImage(input, settings))
          << size[0] << "x" << size[1] << " window " << window << " open " << settings.pipeline.maskSize << " close "
          << settings.closeSize << " invert " << settings.invert;
    }
  }
}

const StepsCase kSteps[] = {
    {"level", std::nullopt},
    {"Mean-C", LocalMethod::eMean},
    {"Gaussian-C", LocalMethod::eGaussian},
    {"Niblack", LocalMethod::eNiblack},
    {"Sauvola", LocalMethod::eSauvola},
    {"Wolf-Jolion", LocalMethod::eWolf},
    {"NICK", LocalMethod::eNick},
    {"Bradley-Roth", LocalMethod::eBradley},
    {"Bernsen", LocalMethod::eBernsen},
    {"Phansalkar", LocalMethod::ePhansalkar},
};
INSTANTIATE_TEST_SUITE_P(Table, StreamedSteps, ::testing::ValuesIn(kSteps), CaseName());

// Ink of every density, so that components of every size, and long ones,
// meet the rows that are written before the last rows are read.
TEST(StreamedDespeckling, EqualsDespeckleWhereComponentsSpanManyRows) {
  std::mt19937 rng(77);
  // The density is the percentage of pixels set to 0; the others are 255.
  for (const int density : {10, 40, 60, 90}) {
    CRasterImage input(157, 211, eGray8);
    for (int i = 0; i < input.width * input.height; ++i)
      input.pixels[i] = static_cast<std::uint8_t>(Uniform(rng, 0, 99) < density ? 0 : 255);
    // The areas reach from single pairs to components that cross much of the image: 5000 pixels
    // would fill more than 31 full rows of 157.
    for (const int area : {2, 3, 4, 9, 40, 300, 5000}) {
      BinarizeStreamSettings settings;
      // Mask 0 turns the opening off, which would otherwise change the components before they are
      // measured. Level 128 lies between the two values, so thresholding keeps them apart.
      settings.pipeline.maskSize = 0;
      settings.pipeline.level = 128;
      settings.despeckleArea = area;
      ImageStream rows(input);
      ASSERT_TRUE(ImageProcessor::RunBinarizeStream(rows.stream, settings));
      EXPECT_EQ(rows.written, WholeImage(input, settings)) << "density " << density << " area " << area;
    }
  }
}

TEST(StreamedStepsFailures, StopWhereTheRowsStopAndRefuseWhatTheyCannotRun) {
  CRasterImage input(30, 40, eGray8);
  FillRandom(input, 8u);
  BinarizeStreamSettings settings;
  settings.local = LocalThresholdDefaults(LocalMethod::eSauvola);
  settings.local->window = 9;
  settings.closeSize = 3;
  ImageStream cutShort(input);
  cutShort.failReadAt = 20;
  EXPECT_FALSE(ImageProcessor::RunBinarizeStream(cutShort.stream, settings));
  EXPECT_EQ(cutShort.rowsRead, 20);
  // Strictly fewer than 20 rows here: a window of 9 reaches 4 rows down, so with row 19 the last
  // one read, row 15 is the last with a complete window.
  EXPECT_LT(cutShort.written.size(), std::size_t{20} * 30) << "rows past the failure were written";

  // An even window has no centre pixel. The refusal must name the parameters and come before the
  // first read.
  settings.local->window = 4;
  ImageStream evenWindow(input);
  const std::string window =
      CapturedStdout([&] { EXPECT_FALSE(ImageProcessor::RunBinarizeStream(evenWindow.stream, settings)); });
  EXPECT_EQ(window, "error: parameters are not valid for ImageProcessor::RunBinarizeStream\n");
  EXPECT_EQ(evenWindow.rowsRead, 0);

  // Assigning fresh defaults also replaces the window of 4, so what is refused next is the absent
  // restart function, without which Wolf-Jolion cannot make its second pass. The line therefore
  // blames the input and not the parameters.
  settings.local = LocalThresholdDefaults(LocalMethod::eWolf);
  ImageStream once(input);
  once.stream.restart = nullptr;
  const std::string wolf =
      CapturedStdout([&] { EXPECT_FALSE(ImageProcessor::RunBinarizeStream(once.stream, settings)); });
  EXPECT_EQ(wolf, "error: input image is not valid for ImageProcessor::RunBinarizeStream\n");
}

TEST(StreamAutomaticLevel, IsAutomaticLevelOfTheGreyImageForEveryMethod) {
  std::mt19937 rng(12);
  for (const GlobalLevelMethod method :
       {GlobalLevelMethod::eOtsu, GlobalLevelMethod::eTriangle, GlobalLevelMethod::eIsoData, GlobalLevelMethod::eLi,
        GlobalLevelMethod::eYen, GlobalLevelMethod::eMean, GlobalLevelMethod::eMinimum}) {
    const ImageType type = Uniform(rng, 0, 1) == 0 ? eGray8 : eRGB24Interleaved;
    const bool approximate = Uniform(rng, 0, 1) == 1;
    // The pixels alternate between 20..90 and 140..230, and all channels of a pixel draw from the
    // same range, so the grey conversion keeps the two groups apart. With a single peak the
    // minimum method would return -1 instead of a level.
    CRasterImage input(Uniform(rng, 1, 200), Uniform(rng, 1, 120), type);
    // Two smooth humps, so that the minimum method finds its two peaks.
    for (int i = 0; i < input.width * input.height * input.bytesPerPixel; ++i)
      input.pixels[i] =
          static_cast<std::uint8_t>((i / input.bytesPerPixel) % 2 == 0 ? Uniform(rng, 20, 90) : Uniform(rng, 140, 230));
    CRasterImage expectedGrey(input.width, input.height, eGray8), kept(input.width, input.height, eGray8);
    ImageProcessor::ConvertImage(input, expectedGrey, approximate);
    const int expected = ImageProcessor::AutomaticLevel(expectedGrey, method);
    ImageStream once(input), twice(input);
    // The level must be the same whether or not the grey image is kept, hence one call with kept
    // and one without.
    EXPECT_EQ(ImageProcessor::StreamAutomaticLevel(once.stream, approximate, method, &kept), expected);
    EXPECT_EQ(PixelBytes(kept), PixelBytes(expectedGrey));
    EXPECT_EQ(ImageProcessor::StreamAutomaticLevel(twice.stream, approximate, method), expected);
    EXPECT_EQ(twice.rowsRead, input.height);
  }
}

}  // namespace
