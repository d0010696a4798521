// The OpenCV loop beside kivo-binarize's batch rows: the same 200 BMP files
// read, turned grey, thresholded, opened with a 3x3 rectangle and written as
// PGM, one after another on one thread.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "bench/BatchFolder.h"
#include "bench/BatchRows.h"
#include "bench/Protocol.h"

namespace KivoBench {

namespace {

struct OpenCvLoop {
  const BatchFolder *batch = nullptr;
  cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  std::vector<std::string> outputs;
  cv::Mat colour, grey, binary, opened;

  void Run() {
    for (int i = 0; i < kBatchFiles; ++i) {
      colour = cv::imread(batch->inputs[i], cv::IMREAD_COLOR);
      cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
      // OpenCV sets pixels above its level; the demo's 39 is ">= 39".
      cv::threshold(grey, binary, 38, 255, cv::THRESH_BINARY);
      cv::morphologyEx(binary, opened, cv::MORPH_OPEN, kernel);
      if (cv::imwrite(outputs[i], opened)) continue;
      std::fprintf(stderr, "error: OpenCV could not write %s\n", outputs[i].c_str());
      std::abort();
    }
  }
};

void AddBatchOpenCvRows(Registry &registry, std::vector<BenchFrame> &) {
  const BatchFolder &batch = SceneBatch();
  if (!batch.ready) return;
  auto loop = std::make_shared<OpenCvLoop>();
  loop->batch = &batch;
  for (int i = 0; i < kBatchFiles; ++i) loop->outputs.push_back(batch.outputs + "/opencv" + std::to_string(i) + ".pgm");
  Row row = BatchRow(batch, "opencv-loop");
  row.body = [loop] { loop->Run(); };
  row.before = [] { cv::setNumThreads(0); };
  registry.AddRow(std::move(row));
}

KIVO_BENCH_ROWS(AddBatchOpenCvRows);

}  // namespace

}  // namespace KivoBench
