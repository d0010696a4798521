#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/OtsuLevel.h"
#include "tests/processing/ImageTestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

using Histogram = std::uint32_t[256];

// Otsu's criterion in long double, level by level, as a reference that
// shares nothing with the exact code. Returns the best level and, in
// runnerUp, the best variance of a level that splits the pixels differently.
int ReferenceLevel(const Histogram &h, long double &best, long double &runnerUp) {
  long double total = 0, sum = 0;
  for (int v = 0; v < 256; ++v) {
    total += h[v];
    sum += static_cast<long double>(h[v]) * v;
  }
  int level = 1;
  best = -1;
  runnerUp = -1;
  long double n0 = 0, s0 = 0;
  for (int t = 1; t < 256; ++t) {
    n0 += h[t - 1];
    s0 += static_cast<long double>(h[t - 1]) * (t - 1);
    const long double n1 = total - n0;
    if (n0 == 0 || n1 == 0) continue;
    const long double meanGap = (sum - s0) / n1 - s0 / n0;
    const long double variance = n0 * n1 * meanGap * meanGap;
    // An empty bin below t repeats the split of level t - 1.
    const bool sameSplit = h[t - 1] == 0;
    if (variance > best) {
      if (!sameSplit) runnerUp = best;
      best = variance;
      level = t;
    } else if (!sameSplit && variance > runnerUp) {
      runnerUp = variance;
    }
  }
  return level;
}

std::vector<std::uint8_t> PixelsOf(const CRasterImage &image) {
  return {image.pixels, image.pixels + static_cast<std::size_t>(image.width) * image.height};
}

void HistogramOf(const CRasterImage &image, Histogram &h) {
  for (int v = 0; v < 256; ++v) h[v] = 0;
  for (const std::uint8_t value : PixelsOf(image)) ++h[value];
}

// Random and bimodal images of odd sizes (so that the counting's tail runs):
// the level is the reference's wherever the reference's best is clear.
TEST(OtsuThreshold, MatchesTheCriterionOnRandomAndBimodalImages) {
  std::mt19937 random(5);
  int checked = 0;
  for (int round = 0; round < 60; ++round) {
    const int width = 1 + static_cast<int>(random() % 300);
    const int height = 1 + static_cast<int>(random() % 40);
    CRasterImage image(width, height, eGray8);
    const bool bimodal = round % 2 == 1;
    std::normal_distribution<double> dark(40 + round, 12), bright(170 + round % 50, 25);
    for (int i = 0; i < width * height; ++i) {
      const double value = bimodal ? (random() % 3 == 0 ? dark(random) : bright(random)) : random() % 256;
      image.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    Histogram h;
    HistogramOf(image, h);
    long double best, runnerUp;
    const int expected = ReferenceLevel(h, best, runnerUp);
    if (best - runnerUp <= best * 1e-12L) continue;  // a near tie: left to the exact tests below
    EXPECT_EQ(ImageProcessor::OtsuThreshold(image), expected) << width << "x" << height << " round " << round;
    ++checked;
  }
  EXPECT_GE(checked, 50);
}

// Histograms of up to 2^31 pixels, whose sums of products need far more
// than 64 bits.
TEST(OtsuLevel, MatchesTheCriterionOnLargeRandomHistograms) {
  std::mt19937 random(11);
  int checked = 0;
  for (int round = 0; round < 200; ++round) {
    Histogram h = {};
    const int used = 2 + static_cast<int>(random() % 255);
    for (int i = 0; i < used; ++i) h[random() % 256] = random() % (1u << 23);
    long double best, runnerUp;
    const int expected = ReferenceLevel(h, best, runnerUp);
    if (best - runnerUp <= best * 1e-12L) continue;
    EXPECT_EQ(OtsuLevelOfHistogram(h), expected) << "round " << round;
    ++checked;
  }
  EXPECT_GE(checked, 150);
}

struct LevelCase {
  const char *name;
  std::vector<std::pair<int, std::uint32_t>> counts;  // grey value, pixel count
  int level;
};
void PrintTo(const LevelCase &c, std::ostream *out) { *out << c.name; }

class OtsuLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(OtsuLevel, OfHistogram) {
  Histogram h = {};
  for (const auto &[value, count] : GetParam().counts) h[value] = count;
  EXPECT_EQ(OtsuLevelOfHistogram(h), GetParam().level);
}

const LevelCase kLevelCases[] = {
    {"NoPixels", {}, 1},
    {"OneValue", {{77, 1000}}, 1},
    {"OnlyBlack", {{0, 5}}, 1},
    {"OnlyWhite", {{255, 5}}, 1},
    // Every level between the two values gives the same split; the smallest
    // one is the level right above the darker value.
    {"TwoValuesTakeTheLevelAboveTheDarker", {{50, 3}, {200, 9}}, 51},
    {"BlackAndWhite", {{0, 1}, {255, 1}}, 1},
    {"ExtremesOfOneEach", {{254, 1}, {255, 1}}, 255},
    // 0, 100 and 200 equally often: {0} | {100, 200} and {0, 100} | {200}
    // have exactly the same variance; the smaller level wins.
    {"ExactTieTakesTheSmallerLevel", {{0, 7}, {100, 7}, {200, 7}}, 1},
    {"TieBrokenByOnePixel", {{0, 7}, {100, 7}, {200, 8}}, 101},
    // Counts near the limit of the data model: products far beyond 64 bits.
    {"LargestCounts", {{0, 1u << 29}, {1, 1u << 29}, {254, 1u << 29}, {255, (1u << 29) - 2}}, 2},
    {"HugeClassAgainstOnePixel", {{10, 0x7FFFFFF0u}, {11, 1}}, 11},
};
INSTANTIATE_TEST_SUITE_P(Histograms, OtsuLevel, ::testing::ValuesIn(kLevelCases), kivotest::CaseName());

TEST(OtsuThreshold, EmptyAndUniformImagesGiveOne) {
  for (const auto &[width, height] : imagetest::kZeroSizes) {
    CRasterImage empty(width, height, eGray8);
    EXPECT_EQ(ImageProcessor::OtsuThreshold(empty), 1) << width << "x" << height;
  }
  CRasterImage uniform(9, 5, eGray8);
  std::fill(uniform.pixels, uniform.pixels + 45, 200);
  EXPECT_EQ(ImageProcessor::OtsuThreshold(uniform), 1);
}

TEST(OtsuThreshold, ColourImageIsRefusedWithALine) {
  for (const ImageType type : {eRGB24Interleaved, eRGB24Planar}) {
    CRasterImage colour(4, 4, type);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ImageProcessor::OtsuThreshold(colour), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "error: input image is not grey for ImageProcessor::OtsuThreshold\n");
  }
}

}  // namespace
