#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kivo/processing/LocalThresholds.h"
#include "tests/processing/LocalThresholdReference.h"
#include "tests/support/CaseNames.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using kivotest::Uniform;

std::vector<std::uint8_t> Binarized(const CRasterImage &grey, const LocalThresholdParameters &p) {
  CRasterImage out(grey.width, grey.height, eGray8);
  std::fill(out.pixels, out.pixels + grey.width * grey.height, 7);
  ImageProcessor::LocalThreshold(grey, out, p);
  return {out.pixels, out.pixels + grey.width * grey.height};
}

struct HandCase {
  std::string name;
  int width, height;
  std::vector<std::uint8_t> pixels;
  LocalThresholdParameters parameters;
  std::vector<std::uint8_t> expected;
};

// The parameters the cases below were worked out with, whatever the
// defaults: t 15, L 15, Phansalkar's k 0.25.
LocalThresholdParameters With(LocalMethod method, int window) {
  LocalThresholdParameters p;
  p.method = method;
  p.window = window;
  p.t = {15, 1};
  p.contrastLimit = 15;
  p.phansalkarK = 0.25;
  return p;
}

LocalThresholdParameters WithK(LocalMethod method, int window, CRational k) {
  LocalThresholdParameters p = With(method, window);
  p.k = k;
  return p;
}

LocalThresholdParameters WithC(CRational c) {
  LocalThresholdParameters p = With(LocalMethod::eMean, 3);
  p.c = c;
  return p;
}

LocalThresholdParameters WithGaussianC(CRational c) {
  LocalThresholdParameters p = With(LocalMethod::eGaussian, 3);
  p.c = c;
  return p;
}

std::vector<std::uint8_t> AllGreyValues() {
  std::vector<std::uint8_t> values(256);
  for (int v = 0; v < 256; ++v) values[v] = static_cast<std::uint8_t>(v);
  return values;
}

// 1 where v >= from, as 255/0 bytes, for v in 0..255.
std::vector<std::uint8_t> SetFrom(int from) {
  std::vector<std::uint8_t> values(256);
  for (int v = 0; v < 256; ++v) values[v] = v >= from ? 255 : 0;
  return values;
}

const std::vector<std::uint8_t> kRamp3x3 = {10, 20, 30, 40, 50, 60, 70, 80, 90};
const std::vector<std::uint8_t> kRow = {0, 100, 200};

// Worked out by hand from the formulas (see each comment).
const HandCase kHandCases[] = {
    // m of the clipped windows: 30 35 40 / 45 50 55 / 60 65 70; T = 0.85 m.
    {"bradley 15 percent, 3x3 ramp",
     3,
     3,
     kRamp3x3,
     With(LocalMethod::eBradley, 3),
     {0, 0, 0, 255, 255, 255, 255, 255, 255}},
    // 2p > lo + hi; the centre equals its mid-range (10 + 90) / 2: not set.
    {"bernsen, 3x3 ramp", 3, 3, kRamp3x3, With(LocalMethod::eBernsen, 3), {0, 0, 0, 0, 0, 255, 255, 255, 255}},
    // Contrast 0 < 15: the mid-range 200 >= 128 sets, 100 does not.
    {"bernsen, uniform bright", 2, 2, {200, 200, 200, 200}, With(LocalMethod::eBernsen, 3), {255, 255, 255, 255}},
    {"bernsen, uniform dark", 2, 2, {100, 100, 100, 100}, With(LocalMethod::eBernsen, 3), {0, 0, 0, 0}},
    // k = 0: T = m; the centre's 100 is its mean, a tie, not set.
    {"niblack k 0", 3, 1, kRow, WithK(LocalMethod::eNiblack, 3, {0, 1}), {0, 0, 255}},
    // k = -1/2: T = 25, 59.2, 125.
    {"niblack k -0.5", 3, 1, kRow, WithK(LocalMethod::eNiblack, 3, {-1, 2}), {0, 255, 255}},
    // k = -1: T = 50 - 70.7, 100 - 129.1, 150 - 158.1, all below the pixels.
    {"nick k -1", 3, 1, kRow, WithK(LocalMethod::eNick, 3, {-1, 1}), {255, 255, 255}},
    // M = 0, the widest window the centre's: its T is 50 + 50 = 100 exactly,
    // a tie; T = 40.3 on the left, 120.9 on the right.
    {"wolf k 0.5, a tie at the centre", 3, 1, kRow, WithK(LocalMethod::eWolf, 3, {1, 2}), {0, 0, 255}},
    // m = 128, s = 64 = R/2, k = 1/2: T = 128 (1 - 1/4) = 96 for both.
    {"sauvola k 0.5", 2, 1, {64, 192}, WithK(LocalMethod::eSauvola, 3, {1, 2}), {0, 255}},
    // Repeated border: means 13.3, 20, 26.7 round to 13, 20, 27.
    {"mean C 0", 3, 1, {10, 20, 30}, WithC({0, 1}), {0, 0, 255}},
    {"mean C 5", 3, 1, {10, 20, 30}, WithC({5, 1}), {255, 255, 255}},
    // ceil(-1/2) = 0: the same as C = 0.
    {"mean C -0.5", 3, 1, {10, 20, 30}, WithC({-1, 2}), {0, 0, 255}},
    // Taps 1/4 1/2 1/4, the border repeated, every row alike: g = 12.5 on
    // the left, rounded half to even to 12, 20 in the middle, 27.5 -> 28 on
    // the right.
    {"gaussian C 0", 3, 1, {10, 20, 30}, WithGaussianC({0, 1}), {0, 0, 255}},
    {"gaussian C 2", 3, 1, {10, 20, 30}, WithGaussianC({2, 1}), {0, 255, 255}},
    {"gaussian C 3", 3, 1, {10, 20, 30}, WithGaussianC({3, 1}), {255, 255, 255}},
    // w = 1, s = 0: p/255 > m (0.75 + 2 e^(-10 m)) holds from m > ln(8)/10,
    // 53.03 grey levels: 54 is the first value set.
    {"phansalkar, every grey value alone", 256, 1, AllGreyValues(), With(LocalMethod::ePhansalkar, 1), SetFrom(54)},
};

class LocalThresholdByHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(LocalThresholdByHand, GivesTheWorkedResult) {
  const HandCase &c = GetParam();
  CRasterImage grey(c.width, c.height, eGray8);
  std::copy(c.pixels.begin(), c.pixels.end(), grey.pixels);
  EXPECT_EQ(Binarized(grey, c.parameters), c.expected);
  EXPECT_EQ(kivotest::ReferenceLocalThreshold(grey, c.parameters), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalThresholdByHand, ::testing::ValuesIn(kHandCases), kivotest::CaseName());

constexpr LocalMethod kMethods[] = {LocalMethod::eMean,    LocalMethod::eNiblack,    LocalMethod::eSauvola,
                                    LocalMethod::eWolf,    LocalMethod::eNick,       LocalMethod::eBradley,
                                    LocalMethod::eBernsen, LocalMethod::ePhansalkar, LocalMethod::eGaussian};

// Pictures with the features that reach the rules' edge cases: flat areas
// (zero deviation, ties with the mean), noise, and strokes on a slope.
void FillPicture(CRasterImage &grey, std::mt19937 &rng) {
  const int kind = Uniform(rng, 0, 3);
  const int base = Uniform(rng, 0, 255), slope = Uniform(rng, -3, 3);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      int v = 0;
      switch (kind) {
        case 0:
          v = Uniform(rng, 0, 255);
          break;
        case 1:
          v = base;
          break;
        case 2:
          v = Uniform(rng, 0, 9) == 0 ? Uniform(rng, 0, 255) : base;
          break;
        default:
          v = base + slope * x / 4 - ((x / 3 + y / 5) % 7 == 0 ? 90 : 0) + Uniform(rng, -4, 4);
          break;
      }
      grey.pixels[static_cast<std::size_t>(y) * grey.width + x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

CRational RandomRational(std::mt19937 &rng, int low, int high, int denominator) {
  return {Uniform(rng, low * denominator, high * denominator), denominator};
}

LocalThresholdParameters RandomParameters(std::mt19937 &rng, LocalMethod method, int window) {
  LocalThresholdParameters p = With(method, window);
  const int denominator = std::vector<int>{1, 2, 10, 100, 1000, 999983}[Uniform(rng, 0, 5)];
  p.k = RandomRational(rng, -1, 1, denominator);
  p.r = {Uniform(rng, 1, 256 * 8), 8};
  p.c = RandomRational(rng, -20, 20, Uniform(rng, 1, 7));
  p.t = RandomRational(rng, -10, 60, Uniform(rng, 1, 10));
  p.contrastLimit = Uniform(rng, 0, 80);
  p.phansalkarK = Uniform(rng, 0, 100) / 100.0;
  p.phansalkarP = Uniform(rng, 0, 50) / 10.0;
  p.phansalkarQ = Uniform(rng, 0, 200) / 10.0;
  p.phansalkarR = Uniform(rng, 1, 100) / 100.0;
  // 1, 2 or 3 threads, or every processor (bands of one row on small images).
  p.threads = std::vector<int>{1, 2, 3, 1 << 20}[Uniform(rng, 0, 3)];
  return p;
}

// The running sums and queues against the reference, on every pixel, for
// image sizes 1..300 and windows 1..301: a sample here, all of it with
// KIVO_FULL_SWEEP=1 (the local_threshold_full_sweep target).
TEST(LocalThreshold, EqualsTheReferenceOnEveryPixel) {
  const bool full = std::getenv("KIVO_FULL_SWEEP") != nullptr;
  std::mt19937 rng(31);
  const int rounds = full ? 3000 : 40;
  for (const LocalMethod method : kMethods) {
    for (int round = 0; round < rounds; ++round) {
      const bool small = round % 2 == 0;
      const int width = Uniform(rng, 1, small ? 24 : 300), height = Uniform(rng, 1, small ? 24 : 300);
      int window = 2 * Uniform(rng, 0, 150) + 1;
      // The reference takes every pixel of Gaussian-C's windows: keep it brief.
      if (method == LocalMethod::eGaussian) {
        while (window > 1 && static_cast<double>(width) * height * window * window > (full ? 4e8 : 2e7)) {
          window = window / 2 | 1;
        }
      }
      CRasterImage grey(width, height, eGray8);
      FillPicture(grey, rng);
      const LocalThresholdParameters p = RandomParameters(rng, method, window);
      const std::vector<std::uint8_t> expected = kivotest::ReferenceLocalThreshold(grey, p);
      const std::vector<std::uint8_t> actual = Binarized(grey, p);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != actual[i];
      ASSERT_EQ(differing, 0u) << "method " << static_cast<int>(method) << ", " << width << "x" << height << ", window "
                               << window << ", k " << p.k.numerator << "/" << p.k.denominator;
    }
  }
}

// A frame large enough for the automatic thread count to cut it into bands.
TEST(LocalThreshold, EveryThreadCountGivesOneThreadsResult) {
  std::mt19937 rng(5);
  CRasterImage grey(1100, 700, eGray8);
  FillPicture(grey, rng);
  for (const LocalMethod method : kMethods) {
    LocalThresholdParameters p = RandomParameters(rng, method, 31);
    p.threads = 1;
    const std::vector<std::uint8_t> one = Binarized(grey, p);
    for (const int threads : {0, 2, 3, 1 << 20}) {
      p.threads = threads;
      EXPECT_EQ(Binarized(grey, p), one) << "method " << static_cast<int>(method) << ", threads " << threads;
    }
  }
}

TEST(LocalThreshold, InPlaceEqualsASeparateOutput) {
  std::mt19937 rng(8);
  for (const LocalMethod method : kMethods) {
    CRasterImage grey(61, 37, eGray8);
    FillPicture(grey, rng);
    const LocalThresholdParameters p = RandomParameters(rng, method, 9);
    const std::vector<std::uint8_t> expected = Binarized(grey, p);
    ImageProcessor::LocalThreshold(grey, grey, p);
    EXPECT_EQ(std::vector<std::uint8_t>(grey.pixels, grey.pixels + 61 * 37), expected) << static_cast<int>(method);
  }
}

TEST(LocalThreshold, RefusesMismatchedImagesAndInvalidParameters) {
  CRasterImage grey(5, 4, eGray8), other(5, 3, eGray8), colour(5, 4, eRGB24Interleaved);
  std::fill(grey.pixels, grey.pixels + 20, 1);
  const auto printedFor = [&](const CRasterImage &in, const LocalThresholdParameters &p) {
    CRasterImage out(in.width, in.height, eGray8);
    std::fill(out.pixels, out.pixels + in.width * in.height, 7);
    const std::string printed = kivotest::CapturedStdout([&] { ImageProcessor::LocalThreshold(in, out, p); });
    EXPECT_TRUE(std::all_of(out.pixels, out.pixels + in.width * in.height, [](std::uint8_t v) { return v == 7; }));
    return printed;
  };
  const std::string mismatch = "error: input and output image do not match for ImageProcessor::LocalThreshold\n";
  const std::string invalid = "error: parameters are not valid for ImageProcessor::LocalThreshold\n";
  CRasterImage out(5, 3, eGray8);
  EXPECT_EQ(kivotest::CapturedStdout([&] { ImageProcessor::LocalThreshold(grey, out, {}); }), mismatch);
  EXPECT_EQ(kivotest::CapturedStdout([&] { ImageProcessor::LocalThreshold(colour, colour, {}); }), mismatch);
  for (const int window : {0, -3, 4, 1025}) {
    EXPECT_EQ(printedFor(grey, With(LocalMethod::eSauvola, window)), invalid) << window;
  }
  EXPECT_EQ(printedFor(grey, WithK(LocalMethod::eNiblack, 3, {1, 0})), invalid);
  LocalThresholdParameters zeroR = With(LocalMethod::eSauvola, 3);
  zeroR.r = {0, 1};
  EXPECT_EQ(printedFor(grey, zeroR), invalid);
  // The largest window is accepted, and larger than the image.
  CRasterImage written(5, 4, eGray8);
  EXPECT_EQ(kivotest::CapturedStdout(
                [&] { ImageProcessor::LocalThreshold(grey, written, With(LocalMethod::eSauvola, 1023)); }),
            "");
  EXPECT_TRUE(std::all_of(written.pixels, written.pixels + 20, [](std::uint8_t v) { return v == 255; }));
}

}  // namespace
