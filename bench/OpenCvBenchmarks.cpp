#include "bench/OpenCvBenchmarks.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

namespace KivoBench {

namespace {

// OpenCV's counterpart of the demo's frame: its grey (weighted, not the
// quarter-weight formula), pixels above 38 (that is, at least 39) set, and
// an opening with a 3x3 square. The results are not compared: the borders
// and the grey formula differ.
struct OpenCvPipeline {
  explicit OpenCvPipeline(const BenchFrame &f)
      : frame(f.size.height, f.size.width, CV_8UC3, f.frame->pixels),
        grey(f.size.height, f.size.width, CV_8UC1),
        opened(f.size.height, f.size.width, CV_8UC1),
        mask(cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3))) {}

  void Run() {
    cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
    cv::threshold(grey, grey, 38, 255, cv::THRESH_BINARY);
    cv::morphologyEx(grey, opened, cv::MORPH_OPEN, mask);
  }

  cv::Mat frame, grey, opened, mask;
};

}  // namespace

bool RegisterOpenCvBenchmarks(std::vector<BenchFrame> &frames) {
  cv::setNumThreads(0);  // the toolkit and the plug-in run on one thread
  for (const BenchFrame &f : frames) {
    const std::string name = f.kind + "/" + f.size.Name() + "/pipeline/opencv";
    const BenchFrame *p = &f;
    benchmark::RegisterBenchmark(name.c_str(),
                                 [p](benchmark::State &state) {
                                   OpenCvPipeline pipeline(*p);
                                   for (auto _ : state) {
                                     pipeline.Run();
                                     benchmark::ClobberMemory();
                                   }
                                   state.SetItemsProcessed(state.iterations() * p->size.Pixels());
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  return true;
}

}  // namespace KivoBench
