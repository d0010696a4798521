// Otsu's and the triangle level against OpenCV's THRESH_OTSU and
// THRESH_TRIANGLE on the same grey images. OpenCV sets pixels above its
// level, ThresholdBinarize those at or above its own: the binary images must
// be equal byte for byte. Where OpenCV's Otsu level holds pixels of its own
// (so that it is not one of several levels between the same two grey values)
// the toolkit's level is one above it; the triangle level is always one above
// OpenCV's, 256 (no pixel set, the image cleared) for OpenCV's 255 and 256.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

void ExpectTriangleAsOpenCv(const CRasterImage &grey, const cv::Mat &source, const std::string &what) {
  cv::Mat expected;
  const int cvLevel =
      static_cast<int>(cv::threshold(source, expected, 0, 255, cv::THRESH_BINARY | cv::THRESH_TRIANGLE));
  const int level = ImageProcessor::AutomaticLevel(grey, GlobalLevelMethod::eTriangle);
  EXPECT_EQ(level, std::min(cvLevel + 1, 256)) << what;
  CRasterImage binary(grey.width, grey.height, eGray8);
  if (level >= 256) {
    ImageProcessor::ClearImage(binary);
  } else {
    ImageProcessor::ThresholdBinarize(grey, binary, static_cast<unsigned char>(level));
  }
  const cv::Mat actual(grey.height, grey.width, CV_8UC1, binary.pixels);
  EXPECT_EQ(cv::countNonZero(actual != expected), 0) << what << ": triangle level " << level << ", OpenCV " << cvLevel;
}

void ExpectSameAsOpenCv(const CRasterImage &grey, const std::string &what) {
  const cv::Mat source(grey.height, grey.width, CV_8UC1, grey.pixels);
  cv::Mat expected;
  const double openCvLevel = cv::threshold(source, expected, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);

  const int level = ImageProcessor::OtsuThreshold(grey);
  CRasterImage binary(grey.width, grey.height, eGray8);
  ImageProcessor::ThresholdBinarize(grey, binary, static_cast<unsigned char>(level));
  const cv::Mat actual(grey.height, grey.width, CV_8UC1, binary.pixels);
  EXPECT_EQ(cv::countNonZero(actual != expected), 0) << what << ": level " << level << ", OpenCV " << openCvLevel;
  const int cvLevel = static_cast<int>(openCvLevel);
  if (cv::countNonZero(source == cvLevel) > 0) {
    EXPECT_EQ(level, cvLevel + 1) << what;
  }
  ExpectTriangleAsOpenCv(grey, source, what);
}

TEST(OtsuAgainstOpenCv, Scene) {
  CRasterImage scene;
  ASSERT_TRUE(scene.LoadFromFile(KIVO_SOURCE_DIR "/data/tool_scene.bmp"));
  for (const bool quarterWeight : {true, false}) {
    CRasterImage grey(scene.width, scene.height, eGray8);
    ImageProcessor::ConvertImage(scene, grey, quarterWeight);
    ExpectSameAsOpenCv(grey, quarterWeight ? "scene, quarter-weight grey" : "scene, weighted grey");
  }
}

TEST(OtsuAgainstOpenCv, PhotographedPage) {
  CRasterImage page;
  ASSERT_TRUE(page.LoadFromFile(KIVO_TEST_DATA_DIR "/page/2JohnC1V3.ppm"));
  CRasterImage grey(page.width, page.height, eGray8);
  ImageProcessor::ConvertImage(page, grey, false);
  ExpectSameAsOpenCv(grey, "page");
}

TEST(OtsuAgainstOpenCv, RandomAndBimodalImages) {
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + static_cast<int>(random() % 640);
    const int height = 1 + static_cast<int>(random() % 120);
    CRasterImage grey(width, height, eGray8);
    const int kind = round % 4;
    // Two normal modes of random means, spreads and weights; uniform noise;
    // and a few distinct values only, which leave most bins empty.
    std::normal_distribution<double> low(20 + random() % 100, 2 + random() % 30);
    std::normal_distribution<double> high(130 + random() % 100, 2 + random() % 30);
    const unsigned lowShare = 1 + random() % 9;
    for (int i = 0; i < width * height; ++i) {
      double value = 0;
      switch (kind) {
        case 0:
        case 1:
          value = random() % 10 < lowShare ? low(random) : high(random);
          break;
        case 2:
          value = random() % 256;
          break;
        default:
          value = 37.0 * (random() % 5);
          break;
      }
      grey.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    ExpectSameAsOpenCv(grey,
                       "round " + std::to_string(round) + " " + std::to_string(width) + "x" + std::to_string(height));
  }
}

TEST(OtsuAgainstOpenCv, UniformImages) {
  for (const int value : {0, 1, 128, 254, 255}) {
    CRasterImage grey(31, 7, eGray8);
    std::fill(grey.pixels, grey.pixels + 31 * 7, static_cast<std::uint8_t>(value));
    ExpectSameAsOpenCv(grey, "uniform " + std::to_string(value));
  }
}

}  // namespace
