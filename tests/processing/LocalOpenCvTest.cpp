// Mean-C and Gaussian-C against OpenCV's adaptiveThreshold with
// ADAPTIVE_THRESH_MEAN_C and ADAPTIVE_THRESH_GAUSSIAN_C on the same grey
// images.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/detail/GaussianTaps.h"
#include "tests/support/RandomImages.h"

using namespace kivo::detail;

namespace {

using kivotest::Uniform;

// Draws a synthetic page: a base level that falls by up to spread towards the right, blocks 3 wide
// and 4 high of darker ink along diagonals, and noise of up to spread either way. With base 100,
// spread 60 and width 5, the slope at x = 4 takes off 4 * 60 / 6 = 40. The sum can leave the byte
// range, so it is clamped before the cast, which would otherwise wrap.
void FillNoisyPage(CRasterImage &grey, std::mt19937 &rng) {
  const int base = Uniform(rng, 60, 250), spread = Uniform(rng, 0, 60);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      const int ink = (x / 3 + y / 4) % 9 == 0 ? Uniform(rng, 40, 140) : 0;
      const int v = base - ink - x * spread / (grey.width + 1) + Uniform(rng, -spread, spread);
      grey.pixels[static_cast<std::size_t>(y) * grey.width + x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

// The Mat borrows the pixels of ours without copying, and the comparison yields a mask that is 255
// where the two differ, so the non-zero count is the number of differing pixels.
int DifferingPixels(const CRasterImage &ours, const cv::Mat &theirs) {
  const cv::Mat mat(ours.height, ours.width, CV_8UC1, ours.pixels);
  return cv::countNonZero(mat != theirs);
}

// Mean-C on every pixel; Gaussian-C on every pixel whose Gaussian mean
// lies farther than 1e-3 from a half grey level, where OpenCV's single
// precision cannot round it the other way (the others are counted).
void ExpectAdaptiveThreshold(LocalMethod method, int openCvMethod) {
  std::mt19937 rng(12);
  long long nearHalf = 0, compared = 0;
  for (int round = 0; round < 300; ++round) {
    const int width = Uniform(rng, 1, round % 3 == 0 ? 300 : 40), height = Uniform(rng, 1, round % 3 == 0 ? 300 : 40);
    // Odd and at least 3, as adaptiveThreshold asserts. Sizes reach 41, or 301 in every fifth
    // round, so many windows are larger than their image.
    const int window = 2 * Uniform(rng, 1, round % 5 == 0 ? 150 : 20) + 1;
    CRasterImage grey(width, height, eGray8);
    if (round % 2 == 0) {
      FillNoisyPage(grey, rng);
    } else {
      kivotest::FillRandom(grey, rng);
    }
    LocalThresholdParameters p;
    p.method = method;
    p.window = window;
    p.c = {Uniform(rng, -40, 40), Uniform(rng, 1, 4)};
    CRasterImage ours(width, height, eGray8);
    ImageProcessor::LocalThreshold(grey, ours, p);
    const cv::Mat source(height, width, CV_8UC1, grey.pixels);
    cv::Mat theirs;
    cv::adaptiveThreshold(source, theirs, 255, openCvMethod, cv::THRESH_BINARY, window,
                          static_cast<double>(p.c.numerator) / p.c.denominator);
    const std::string what =
        std::to_string(width) + "x" + std::to_string(height) + ", window " + std::to_string(window);
    if (method == LocalMethod::eMean) {
      ASSERT_EQ(DifferingPixels(ours, theirs), 0) << what;
      continue;
    }
    const std::vector<float> single = GaussianTapsOf(window);
    // The Mat made from the temporary vector only points at its data, so clone must copy it before
    // the statement ends.
    const cv::Mat taps = cv::Mat(std::vector<double>(single.begin(), single.end())).clone();
    cv::Mat mean;
    // Recomputes the mean in double precision, with the replicated border adaptiveThreshold uses,
    // to judge the pixels where the results differ.
    cv::sepFilter2D(source, mean, CV_64F, taps, taps, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((ours.pixels[y * width + x] != 0) == (theirs.at<std::uint8_t>(y, x) != 0)) continue;
        const double m = mean.at<double>(y, x);
        ++nearHalf;
        // A mean of 27.4996 lies 0.0004 from the half level and passes; 27.3 lies 0.2 away and
        // fails.
        ASSERT_LT(std::fabs(m - std::floor(m) - 0.5), 1e-3) << what << " at " << x << "," << y << ": mean " << m;
      }
    }
    compared += width * height;
  }
  if (method == LocalMethod::eGaussian) {
    std::printf("Gaussian-C: %lld of %lld pixels differ from OpenCV, each with its mean within 1e-3 of a half level\n",
                nearHalf, compared);
  }
}

TEST(LocalThresholdAgainstOpenCv, MeanCEqualsAdaptiveThresholdOnEveryPixel) {
  ExpectAdaptiveThreshold(LocalMethod::eMean, cv::ADAPTIVE_THRESH_MEAN_C);
}

// Sigma 0 lets OpenCV derive it from the window. The taps must match exactly, since the Gaussian
// comparison builds its double precision mean from them.
TEST(LocalThresholdAgainstOpenCv, GaussianTapsAreGetGaussianKernels) {
  for (int window = 1; window <= 301; window += 2) {
    const cv::Mat theirs = cv::getGaussianKernel(window, 0, CV_32F);
    const std::vector<float> ours = GaussianTapsOf(window);
    ASSERT_EQ(static_cast<int>(ours.size()), window);
    for (int i = 0; i < window; ++i) ASSERT_EQ(ours[i], theirs.at<float>(i)) << "window " << window << ", tap " << i;
  }
}

TEST(LocalThresholdAgainstOpenCv, GaussianCEqualsAdaptiveThresholdButNearHalfLevels) {
  ExpectAdaptiveThreshold(LocalMethod::eGaussian, cv::ADAPTIVE_THRESH_GAUSSIAN_C);
}

}  // namespace
