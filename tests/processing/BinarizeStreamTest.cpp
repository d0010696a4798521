// The streamed pipeline against the in-memory one, byte for byte, over a
// table of sizes, every mask 0..11, both grey formulas and both row types;
// that it reads and writes each row once, in order, and stops where a row
// function fails; and Otsu's level of a stream against OtsuThreshold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;
using ImageProcessor::BinarizePipelineSettings;
using ImageProcessor::BinarizeRowStream;

// A stream over an image in memory that counts what it was asked for.
struct ImageStream {
  explicit ImageStream(const CRasterImage &image) : image(image) {
    stream.width = image.width;
    stream.height = image.height;
    stream.type = static_cast<ImageType>(image.type);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bytesPerPixel);
    stream.readRow = [this, rowBytes](std::uint8_t *row) {
      if (rowsRead == failReadAt) return false;
      std::memcpy(row, this->image.pixels + rowBytes * static_cast<std::size_t>(rowsRead++), rowBytes);
      return true;
    };
    stream.writeRow = [this](const std::uint8_t *row) {
      if (static_cast<int>(written.size()) / std::max(1, this->image.width) == failWriteAt) return false;
      written.insert(written.end(), row, row + this->image.width);
      return true;
    };
  }
  const CRasterImage &image;
  BinarizeRowStream stream;
  int rowsRead = 0;
  int failReadAt = -1, failWriteAt = -1;
  std::vector<std::uint8_t> written;
};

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

TEST_P(StreamedPipeline, EqualsTheInMemoryResultOnEverySizeOfTheTable) {
  const int sizes[][2] = {{1, 1},   {1, 9},  {9, 1},  {2, 2},  {3, 3},  {4, 7},   {7, 4},    {11, 11}, {12, 13},
                          {17, 16}, {23, 2}, {2, 23}, {64, 5}, {5, 64}, {64, 64}, {300, 13}, {13, 300}};
  std::mt19937 rng(static_cast<std::uint32_t>(GetParam().maskSize) * 7919u);
  for (const auto &size : sizes) {
    for (const ImageType type : {eGray8, eRGB24Interleaved}) {
      CRasterImage input(size[0], size[1], type);
      FillRandom(input, rng);
      BinarizePipelineSettings settings;
      settings.maskSize = GetParam().maskSize;
      settings.approximateGray = Uniform(rng, 0, 1) == 1;
      settings.level = Uniform(rng, 0, 12) == 0 ? 0 : Uniform(rng, 1, 255);
      settings.threads = 1;
      ImageStream rows(input);
      ASSERT_TRUE(ImageProcessor::RunBinarizeStream(rows.stream, settings));
      EXPECT_EQ(rows.rowsRead, input.height);
      EXPECT_EQ(rows.written, InMemory(input, settings))
          << size[0] << "x" << size[1] << " type " << type << " level " << settings.level;
    }
  }
}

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
    EXPECT_EQ(cutShort.rowsRead, 12);
    EXPECT_LE(cutShort.written.size(), std::size_t{12} * 40) << "rows past the failure were written";
    ImageStream fullDisk(input);
    fullDisk.failWriteAt = 4;
    EXPECT_FALSE(ImageProcessor::RunBinarizeStream(fullDisk.stream, settings));
    EXPECT_EQ(fullDisk.written.size(), std::size_t{4} * 40);
    EXPECT_LT(fullDisk.rowsRead, input.height) << "the pass went on after the writer failed";
  }
}

TEST(StreamedPipelineFailures, RefuseWhatTheyCannotRun) {
  CRasterImage planar(8, 8, eRGB24Planar);
  FillRandom(planar, 3u);
  ImageStream rows(planar);
  const std::string line = CapturedStdout([&] { EXPECT_FALSE(ImageProcessor::RunBinarizeStream(rows.stream, {})); });
  EXPECT_EQ(line, "error: input image is not valid for ImageProcessor::RunBinarizeStream\n");
  EXPECT_EQ(rows.rowsRead, 0);
  CRasterImage grey(8, 8, eGray8);
  FillRandom(grey, 4u);
  ImageStream levelTooHigh(grey);
  BinarizePipelineSettings settings;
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
      for (int y = 0; y < input.height / 2; ++y)  // a darker half: two classes
        for (int x = 0; x < input.width * input.bytesPerPixel; ++x)
          input.pixels[y * input.width * input.bytesPerPixel + x] /= 3;
      CRasterImage expectedGrey(input.width, input.height, eGray8), kept(input.width, input.height, eGray8);
      ImageProcessor::ConvertImage(input, expectedGrey, approximate);
      ImageStream once(input), twice(input);
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(once.stream, approximate, &kept),
                ImageProcessor::OtsuThreshold(expectedGrey));
      EXPECT_EQ(PixelBytes(kept), PixelBytes(expectedGrey));
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(twice.stream, approximate),
                ImageProcessor::OtsuThreshold(expectedGrey));
      twice.failReadAt = 0;
      twice.rowsRead = 0;
      EXPECT_EQ(ImageProcessor::StreamOtsuLevel(twice.stream, approximate), -1);
    }
  }
}

}  // namespace
