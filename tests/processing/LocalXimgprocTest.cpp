// Niblack, Sauvola, Wolf-Jolion and NICK against OpenCV's
// ximgproc::niBlackThreshold. OpenCV works in single precision, repeats the
// border, rounds its threshold T to an integer and sets p > round(T); the
// toolkit clips the window and sets p > T exactly. Away from the borders the
// two may therefore differ only where p lies within half a grey level of T
// (the rounding band, widened by single precision's error), or where T is
// below -0.5 and rounds to the saturated 0 while p = 0 exceeds the exact T.
// Every other pixel must agree. The counts are printed.
//
// OpenCV's NICK computes sqrt(variance + mean of squares), which is
// sqrt(2 s^2 + m^2), where NICK's formula, and the toolkit, have
// sqrt(s^2 + m^2): it is checked against that formula of its own instead.
// Wolf-Jolion's largest deviation Smax is taken over every window, border
// windows included: where OpenCV's repeated border gives another Smax than
// the clipped windows, every threshold moves, and OpenCV is checked against
// its own rule too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>
#include <random>
#include <string>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "tests/support/RandomImages.h"

namespace {

struct PeerMethod {
  const char *name;
  LocalMethod ours;
  int theirs;
  CRational k;
};

const PeerMethod kMethods[] = {
    {"niblack", LocalMethod::eNiblack, cv::ximgproc::BINARIZATION_NIBLACK, {-2, 10}},
    {"sauvola", LocalMethod::eSauvola, cv::ximgproc::BINARIZATION_SAUVOLA, {2, 10}},
    {"wolf", LocalMethod::eWolf, cv::ximgproc::BINARIZATION_WOLF, {5, 10}},
    {"nick", LocalMethod::eNick, cv::ximgproc::BINARIZATION_NICK, {-1, 10}},
};

// The threshold in double precision from the window's mean and deviation,
// by the formula of method: asOpenCv with OpenCV's repeated border and its
// NICK, otherwise with the toolkit's clipped windows.
cv::Mat ThresholdOf(const cv::Mat &source, const PeerMethod &method, int window, bool asOpenCv) {
  cv::Mat mean, squares;
  const cv::Size size(window, window);
  if (asOpenCv) {
    cv::boxFilter(source, mean, CV_64F, size, cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
    cv::sqrBoxFilter(source, squares, CV_64F, size, cv::Point(-1, -1), true, cv::BORDER_REPLICATE);
  } else {
    cv::Mat count;
    cv::boxFilter(cv::Mat::ones(source.size(), CV_64F), count, CV_64F, size, cv::Point(-1, -1), false,
                  cv::BORDER_CONSTANT);
    cv::boxFilter(source, mean, CV_64F, size, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
    cv::sqrBoxFilter(source, squares, CV_64F, size, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
    mean /= count;
    squares /= count;
  }
  cv::Mat variance = cv::max(squares - mean.mul(mean), 0.0), deviation;
  cv::sqrt(variance, deviation);
  const double k = static_cast<double>(method.k.numerator) / method.k.denominator;
  switch (method.ours) {
    case LocalMethod::eSauvola:
      return mean.mul(1 + k * (deviation / 128.0 - 1));
    case LocalMethod::eWolf: {
      double lowest = 0, widest = 0;
      cv::minMaxIdx(source, &lowest);
      cv::minMaxIdx(deviation, nullptr, &widest);
      return mean - k * (mean - lowest - deviation.mul(mean - lowest) / widest);
    }
    case LocalMethod::eNick: {
      cv::Mat root;
      cv::sqrt(asOpenCv ? variance + squares : squares, root);
      return mean + k * root;
    }
    default:
      return mean + k * deviation;
  }
}

struct Counts {
  int compared = 0, differing = 0, inBand = 0, saturated = 0, unexplained = 0;
};

// Pixels at least w/2 from every border whose two decisions differ, sorted
// by the reasons above.
Counts Compare(const cv::Mat &source, const cv::Mat &first, const cv::Mat &second, const cv::Mat &threshold,
               int window) {
  Counts counts;
  const int r = window / 2;
  for (int y = r; y < source.rows - r; ++y) {
    for (int x = r; x < source.cols - r; ++x) {
      ++counts.compared;
      if ((first.at<std::uint8_t>(y, x) != 0) == (second.at<std::uint8_t>(y, x) != 0)) continue;
      ++counts.differing;
      const double p = source.at<std::uint8_t>(y, x), t = threshold.at<double>(y, x);
      if (std::fabs(p - t) <= 0.5 + 1e-3 * (1 + std::fabs(t))) {
        ++counts.inBand;
      } else if (t < -0.5 && p == 0) {
        ++counts.saturated;
      } else {
        ++counts.unexplained;
      }
    }
  }
  return counts;
}

void FillPage(CRasterImage &grey, std::mt19937 &rng) {
  using kivotest::Uniform;
  const int base = Uniform(rng, 120, 250), fall = Uniform(rng, 0, 120);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      const int ink = (x / 3 + y / 5) % 7 == 0 ? 90 : 0;
      const int v = base - fall * x / grey.width - ink + Uniform(rng, -20, 20);
      grey.pixels[static_cast<std::size_t>(y) * grey.width + x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
}

void ExpectAgreement(const CRasterImage &grey, const std::string &what) {
  const cv::Mat source(grey.height, grey.width, CV_8UC1, grey.pixels);
  for (const PeerMethod &method : kMethods) {
    for (const int window : {15, 31}) {
      LocalThresholdParameters p;
      p.method = method.ours;
      p.window = window;
      p.k = method.k;
      CRasterImage binary(grey.width, grey.height, eGray8);
      ImageProcessor::LocalThreshold(grey, binary, p);
      const cv::Mat ours(grey.height, grey.width, CV_8UC1, binary.pixels);
      cv::Mat theirs;
      cv::ximgproc::niBlackThreshold(source, theirs, 255, cv::THRESH_BINARY, window,
                                     static_cast<double>(method.k.numerator) / method.k.denominator, method.theirs);
      const cv::Mat exact = ThresholdOf(source, method, window, false);
      const cv::Mat openCvRule = ThresholdOf(source, method, window, true);
      const Counts counts = Compare(source, ours, theirs, exact, window);
      std::printf("%s %s w %d: %d of %d pixels differ (%d within half a level of T, %d saturated, %d other)\n",
                  what.c_str(), method.name, window, counts.differing, counts.compared, counts.inBand, counts.saturated,
                  counts.unexplained);
      cv::Mat interiorGap = cv::abs(exact - openCvRule)(cv::Rect(
          window / 2, window / 2, std::max(0, source.cols - window + 1), std::max(0, source.rows - window + 1)));
      double gap = 0;
      cv::minMaxIdx(interiorGap, nullptr, &gap);
      if (gap > 1e-6) {
        // The rules differ inside the image: OpenCV against its own rule.
        cv::Mat source64;
        source.convertTo(source64, CV_64F);
        const cv::Mat ownRule = source64 > openCvRule;
        const Counts own = Compare(source, ownRule, theirs, openCvRule, window);
        std::printf("%s %s as OpenCV computes it, w %d: %d pixels differ (%d within half a level, %d other)\n",
                    what.c_str(), method.name, window, own.differing, own.inBand, own.unexplained);
        EXPECT_EQ(own.unexplained + own.saturated, 0) << what << " OpenCV's " << method.name << ", window " << window;
      } else {
        EXPECT_EQ(counts.unexplained, 0) << what << " " << method.name << ", window " << window;
      }
    }
  }
}

TEST(LocalThresholdAgainstXimgproc, SceneAndPage) {
  for (const char *file : {KIVO_SOURCE_DIR "/data/tool_scene.bmp", KIVO_TEST_DATA_DIR "/page/2JohnC1V3.ppm"}) {
    CRasterImage picture;
    ASSERT_TRUE(picture.LoadFromFile(file));
    CRasterImage grey(picture.width, picture.height, eGray8);
    ImageProcessor::ConvertImage(picture, grey, false);
    ExpectAgreement(grey, std::string(file).substr(std::string(file).rfind('/') + 1));
  }
}

TEST(LocalThresholdAgainstXimgproc, GeneratedPages) {
  std::mt19937 rng(40);
  for (int round = 0; round < 4; ++round) {
    CRasterImage grey(kivotest::Uniform(rng, 60, 300), kivotest::Uniform(rng, 60, 300), eGray8);
    FillPage(grey, rng);
    ExpectAgreement(grey, "page " + std::to_string(round));
  }
}

}  // namespace
