// The local thresholds against OpenCV's on the same grey images. Mean-C is
// OpenCV's adaptiveThreshold with ADAPTIVE_THRESH_MEAN_C and must equal it on
// every pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "tests/support/RandomImages.h"

namespace {

using kivotest::Uniform;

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

int DifferingPixels(const CRasterImage &ours, const cv::Mat &theirs) {
  const cv::Mat mat(ours.height, ours.width, CV_8UC1, ours.pixels);
  return cv::countNonZero(mat != theirs);
}

TEST(LocalThresholdAgainstOpenCv, MeanCEqualsAdaptiveThresholdOnEveryPixel) {
  std::mt19937 rng(12);
  for (int round = 0; round < 300; ++round) {
    const int width = Uniform(rng, 1, round % 3 == 0 ? 300 : 40), height = Uniform(rng, 1, round % 3 == 0 ? 300 : 40);
    const int window = 2 * Uniform(rng, 1, round % 5 == 0 ? 150 : 20) + 1;
    CRasterImage grey(width, height, eGray8);
    if (round % 2 == 0) {
      FillNoisyPage(grey, rng);
    } else {
      kivotest::FillRandom(grey, rng);
    }
    LocalThresholdParameters p;
    p.method = LocalMethod::eMean;
    p.window = window;
    p.c = {Uniform(rng, -40, 40), Uniform(rng, 1, 4)};
    CRasterImage ours(width, height, eGray8);
    ImageProcessor::LocalThreshold(grey, ours, p);
    const cv::Mat source(height, width, CV_8UC1, grey.pixels);
    cv::Mat theirs;
    cv::adaptiveThreshold(source, theirs, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, window,
                          static_cast<double>(p.c.numerator) / p.c.denominator);
    ASSERT_EQ(DifferingPixels(ours, theirs), 0)
        << width << "x" << height << ", window " << window << ", C " << p.c.numerator << "/" << p.c.denominator;
  }
}

}  // namespace
