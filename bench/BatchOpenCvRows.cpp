// The OpenCV loop beside kivo-binarize's batch rows: the same 200 BMP files
// read, turned grey, thresholded, opened with a 3x3 rectangle and written as
// PGM, one after another on one thread.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include "bench/BatchFolder.h"

namespace {

void OpenCvLoop(benchmark::State &state) {
  const KivoBench::BatchFolder &batch = KivoBench::SceneBatch();
  if (!batch.ready) {
    state.SkipWithError("the batch folder could not be made");
    return;
  }
  cv::setNumThreads(0);
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
  std::string outputs[KivoBench::kBatchFiles];
  for (int i = 0; i < KivoBench::kBatchFiles; ++i) {
    outputs[i] = batch.outputs + "/opencv" + std::to_string(i) + ".pgm";
  }
  cv::Mat colour, grey, binary, opened;
  for (auto _ : state) {
    state.PauseTiming();
    KivoBench::RemoveBatchOutputs(batch);
    state.ResumeTiming();
    for (int i = 0; i < KivoBench::kBatchFiles; ++i) {
      colour = cv::imread(batch.inputs[i], cv::IMREAD_COLOR);
      cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
      // OpenCV sets pixels above its level; the demo's 39 is ">= 39".
      cv::threshold(grey, binary, 38, 255, cv::THRESH_BINARY);
      cv::morphologyEx(binary, opened, cv::MORPH_OPEN, kernel);
      if (!cv::imwrite(outputs[i], opened)) {
        state.SkipWithError("imwrite failed");
        return;
      }
    }
  }
  state.counters["files/s"] = benchmark::Counter(KivoBench::kBatchFiles, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(OpenCvLoop)->Name("batch/640x480-bmp-to-pgm/opencv-loop")->Unit(benchmark::kMillisecond)->UseRealTime();
