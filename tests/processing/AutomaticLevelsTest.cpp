#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/detail/FixedMath.h"
#include "tests/support/CaseNames.h"
#include "tests/support/StandardOutput.h"

using namespace kivo::detail;

namespace {

struct LevelCase {
  std::string name;
  std::vector<std::pair<int, std::uint32_t>> bins;  // grey value, count
  GlobalLevelMethod method;
  int level;
};

class AutomaticLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutomaticLevel, OfHistogram) {
  std::vector<std::uint8_t> pixels;
  for (const auto &[value, count] : GetParam().bins)
    pixels.insert(pixels.end(), count, static_cast<std::uint8_t>(value));
  CRasterImage image(static_cast<int>(pixels.size()), 1, eGray8);
  std::copy(pixels.begin(), pixels.end(), image.pixels);
  EXPECT_EQ(ImageProcessor::AutomaticLevel(image, GetParam().method), GetParam().level);
}

using M = GlobalLevelMethod;

// Hand-computed: the rules for no pixels and for one grey value, where the
// peers raise or give the value itself; and two-valued pictures, where each
// method's tie rule decides.
const LevelCase kLevelCases[] = {
    {"no pixels, triangle", {}, M::eTriangle, 256},
    {"no pixels, isodata", {}, M::eIsoData, 256},
    {"no pixels, li", {}, M::eLi, 256},
    {"no pixels, yen", {}, M::eYen, 256},
    {"no pixels, mean", {}, M::eMean, 256},
    {"no pixels, minimum", {}, M::eMinimum, -1},
    {"only 0, triangle", {{0, 9}}, M::eTriangle, 2},
    {"only 100, triangle", {{100, 9}}, M::eTriangle, 100},
    {"only 255, triangle", {{255, 9}}, M::eTriangle, 255},
    {"only 255, isodata", {{255, 9}}, M::eIsoData, 256},
    {"only 255, li", {{255, 9}}, M::eLi, 256},
    {"only 255, yen", {{255, 9}}, M::eYen, 256},
    {"only 255, mean", {{255, 9}}, M::eMean, 256},
    {"only 40, minimum", {{40, 9}}, M::eMinimum, -1},
    // 10 and 200, five each: the class means meet at 105 from c = 105 on.
    {"two values, isodata", {{10, 5}, {200, 5}}, M::eIsoData, 106},
    {"two values, mean", {{10, 5}, {200, 5}}, M::eMean, 106},
    // Every split between the two values has the same criterion: the first.
    {"two values, yen", {{10, 5}, {200, 5}}, M::eYen, 11},
    // The lower class holds only the shifted 0: its logarithm is -infinity
    // and the next level 0, where the iteration stays.
    {"two values, li", {{10, 5}, {200, 5}}, M::eLi, 11},
    // A maximum at the upper end is never seen: only one peak.
    {"two values, minimum", {{10, 5}, {200, 5}}, M::eMinimum, -1},
    // Peak 50 (count 90), the tail down to 9: 90 x - 41 h(x) is largest at
    // the empty bin 49, next to the peak, which is the level.
    {"peak with a low tail, triangle", {{10, 1}, {20, 1}, {50, 90}, {52, 40}}, M::eTriangle, 49},
    // The mirror image: peak 205, the tail up to 246, the bin 206 chosen and
    // the level two above it.
    {"peak with a high tail, triangle", {{245, 1}, {235, 1}, {205, 90}, {203, 40}}, M::eTriangle, 208},
    // A shoulder of 30 at 45..49 below the peak of 60 at 50, the tail's end
    // 0: 60 x - 50 h(x) is 2580 at the empty bin 43, 2540 at 44 (count 2)
    // and 1200 at 45.
    {"shoulder below the peak, triangle",
     {{1, 2}, {10, 2}, {20, 2}, {30, 2}, {40, 2}, {44, 2}, {45, 30}, {46, 30}, {47, 30}, {48, 30}, {49, 30}, {50, 60}},
     M::eTriangle,
     43},
    // Two peaks of three bins, 0..2 and 8..10, the valley floor at 5.
    {"two peaks, minimum",
     {{0, 4}, {1, 8}, {2, 4}, {4, 1}, {5, 0}, {6, 1}, {8, 4}, {9, 8}, {10, 4}, {11, 1}},
     M::eMinimum,
     6},
};

INSTANTIATE_TEST_SUITE_P(Histograms, AutomaticLevel, ::testing::ValuesIn(kLevelCases), kivotest::CaseName());

TEST(AutomaticLevel, ColourImageIsRefusedWithALine) {
  CRasterImage colour(4, 3, eRGB24Interleaved);
  int level = 0;
  const std::string printed =
      kivotest::CapturedStdout([&] { level = ImageProcessor::AutomaticLevel(colour, GlobalLevelMethod::eMean); });
  EXPECT_EQ(printed, "error: input image is not grey for ImageProcessor::AutomaticLevel\n");
  EXPECT_EQ(level, -1);
}

// The logarithm and exponential of the toolkit's own stay within a few
// units in the last place of the C library's over the ranges the levels and
// Phansalkar's rule use and beyond.
TEST(FixedMath, AgreesWithTheLibraryToAFewUnitsInTheLastPlace) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> exponent(-30, 40);
  for (int i = 0; i < 100000; ++i) {
    const double x = std::exp2(exponent(random));
    const double expected = std::log(x);
    const double ulp =
        std::nextafter(std::fabs(expected), std::numeric_limits<double>::infinity()) - std::fabs(expected);
    EXPECT_LE(std::fabs(FixedLog(x) - expected), 4 * ulp + 1e-300) << x;
  }
  std::uniform_real_distribution<double> argument(-60, 60);
  for (int i = 0; i < 100000; ++i) {
    const double x = argument(random);
    const double expected = std::exp(x);
    const double ulp = std::nextafter(expected, std::numeric_limits<double>::infinity()) - expected;
    EXPECT_LE(std::fabs(FixedExp(x) - expected), 4 * ulp) << x;
  }
  EXPECT_EQ(FixedExp(0.0), 1.0);
  EXPECT_EQ(FixedLog(1.0), 0.0);
  EXPECT_EQ(FixedLog(0.0), -std::numeric_limits<double>::infinity());
}

}  // namespace
