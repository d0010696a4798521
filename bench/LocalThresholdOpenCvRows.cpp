// OpenCV's local thresholds beside the toolkit's, on one thread: its
// adaptiveThreshold (MEAN_C) with the same window, and, where OpenCV's
// contrib modules are installed, ximgproc's Sauvola. Built only with OpenCV.

#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#ifdef KIVO_HAVE_XIMGPROC
#include <opencv2/ximgproc.hpp>
#endif

#include "bench/LocalThresholdRows.h"
#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"

namespace KivoBench {

namespace {

// Sauvola at most twice a mean alone, and a tenth of ximgproc's Sauvola;
// Mean-C at most 0.7 of OpenCV's.
constexpr double kSauvolaOverMean = 2.0;
constexpr double kSauvolaOverXimgproc = 0.1;
constexpr double kMeanOverMean = 0.7;

struct OpenCvImages {
  cv::Mat grey, binary;
};

Row OpenCvRow(const BenchFrame &f, const std::string &operation, const std::string &variant,
              std::function<void()> body) {
  Row row;
  row.name = RowName(f, operation, variant);
  row.body = std::move(body);
  row.pixels = f.size.Pixels();
  // 0 is OpenCV's single-threaded setting.
  row.before = [] { cv::setNumThreads(0); };
  return row;
}

void AddLocalThresholdOpenCvRows(Registry &registry, std::vector<BenchFrame> &frames) {
  BenchFrame *f = LargestScene(frames);
  if (f == nullptr) return;
  auto images = std::make_shared<OpenCvImages>();
  images->grey = cv::Mat(f->size.height, f->size.width, CV_8UC1, f->grey->pixels);
  images->binary = cv::Mat(f->size.height, f->size.width, CV_8UC1);
  const std::string window = std::to_string(kComparedWindow);
  registry.AddRow(OpenCvRow(*f, "mean-c-" + window, "opencv-1", [images] {
    cv::adaptiveThreshold(images->grey, images->binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                          kComparedWindow, 10);
  }));
  const std::string frame = f->kind, size = f->size.Name();
  const std::string sauvola = RowName(*f, "sauvola-" + window, "toolkit-1");
  registry.AddRowRatio(frame, size, "sauvola-" + window + " toolkit-1/mean-c opencv-1", sauvola,
                       RowName(*f, "mean-c-" + window, "opencv-1"), kSauvolaOverMean);
  registry.AddRowRatio(frame, size, "mean-c-" + window + " toolkit-1/opencv-1",
                       RowName(*f, "mean-c-" + window, "toolkit-1"), RowName(*f, "mean-c-" + window, "opencv-1"),
                       kMeanOverMean);
#ifdef KIVO_HAVE_XIMGPROC
  registry.AddRow(OpenCvRow(*f, "sauvola-" + window, "ximgproc-1", [images] {
    cv::ximgproc::niBlackThreshold(images->grey, images->binary, 255, cv::THRESH_BINARY, kComparedWindow, 0.2,
                                   cv::ximgproc::BINARIZATION_SAUVOLA);
  }));
  registry.AddRowRatio(frame, size, "sauvola-" + window + " toolkit-1/ximgproc-1", sauvola,
                       RowName(*f, "sauvola-" + window, "ximgproc-1"), kSauvolaOverXimgproc);
#endif
}

KIVO_BENCH_ROWS(AddLocalThresholdOpenCvRows);

}  // namespace

}  // namespace KivoBench
