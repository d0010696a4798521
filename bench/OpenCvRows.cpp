// OpenCV's counterpart of the demo's pipeline on every frame, on one thread
// and on many, and the ratios of the toolkit's pipelines to it. Built only
// when OpenCV is installed; without it these rows and ratios are left out.

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/PluginControl.h"
#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"

namespace KivoBench {

namespace {

// OpenCV's grey (weighted, not the quarter-weight formula), pixels above 38
// (that is, at least 39) set, and an opening with a 3x3 square, into
// matrices allocated once, here, before any timing. The results are not
// compared with the toolkit's: the borders and the grey formula differ.
struct OpenCvPipeline {
  explicit OpenCvPipeline(const BenchFrame &f)
      : frame(f.size.height, f.size.width, CV_8UC3, f.frame->pixels),
        grey(f.size.height, f.size.width, CV_8UC1),
        opened(f.size.height, f.size.width, CV_8UC1),
        mask(cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3))) {
    Run();  // every page touched once
  }

  void Run() {
    cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
    cv::threshold(grey, grey, 38, 255, cv::THRESH_BINARY);
    cv::morphologyEx(grey, opened, cv::MORPH_OPEN, mask);
  }

  cv::Mat frame, grey, opened, mask;
};

// Targets of the scene's pipeline: 640x480, 1920x1080, 4096x3072.
struct SizeTargets {
  double values[3];
  double At(const FrameSize &size) const {
    for (int k = 0; k < 3; ++k)
      if (kFrameSizes[k].Name() == size.Name()) return values[k];
    return 0;
  }
};
constexpr SizeTargets kPluginOneThread{{0.25, 0.28, 0.70}};
constexpr SizeTargets kPluginManyOverOpenCvOne{{0.11, 0.09, 0.12}};
constexpr SizeTargets kPluginManyOverOpenCvMany{{0.14, 0.13, 0.17}};
constexpr double kBuiltInOverOpenCv = 6.0;

void AddOpenCvRows(Registry &registry, std::vector<BenchFrame> &frames) {
  const int many = ManyThreads();
  const std::string manyName = std::to_string(many);
  for (BenchFrame &f : frames) {
    auto pipeline = std::make_shared<OpenCvPipeline>(f);
    for (const int threads : {1, many}) {
      Row row;
      row.name = RowName(f, "pipeline", "opencv-" + std::to_string(threads));
      row.body = [pipeline] { pipeline->Run(); };
      row.pixels = f.size.Pixels();
      // 0 is OpenCV's single-threaded setting.
      row.before = [threads] { cv::setNumThreads(threads == 1 ? 0 : threads); };
      row.after = [] { cv::setNumThreads(0); };
      registry.AddRow(std::move(row));
    }
    const bool scene = f.kind == "scene";
    const std::string frame = f.kind, size = f.size.Name();
    // Only the ratios with a target need their verdicts to agree. The
    // plug-in's rounds vary widely on threads, and on one thread at the
    // largest size, where a sample holds only a few pipelines.
    const int wideRounds = scene ? kWideRoundsPerPass : 1;
    auto pipelineRow = [&](const std::string &variant) { return RowName(f, "pipeline", variant); };
    registry.AddRowRatio(frame, size, "pipeline plugin-1/opencv-1", pipelineRow("plugin-1"), pipelineRow("opencv-1"),
                         scene ? kPluginOneThread.At(f.size) : 0, wideRounds);
    registry.AddRowRatio(frame, size, "pipeline builtin/opencv-1", pipelineRow("builtin"), pipelineRow("opencv-1"),
                         kBuiltInOverOpenCv);
    registry.AddRowRatio(frame, size, "pipeline plugin-" + manyName + "/opencv-1", pipelineRow("plugin-" + manyName),
                         pipelineRow("opencv-1"), scene ? kPluginManyOverOpenCvOne.At(f.size) : 0, wideRounds);
    registry.AddRowRatio(frame, size, "pipeline plugin-" + manyName + "/opencv-" + manyName,
                         pipelineRow("plugin-" + manyName), pipelineRow("opencv-" + manyName),
                         scene ? kPluginManyOverOpenCvMany.At(f.size) : 0, wideRounds);
  }
}

KIVO_BENCH_ROWS(AddOpenCvRows);

}  // namespace

}  // namespace KivoBench
