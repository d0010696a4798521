// OtsuThreshold on the scene's 640x480 grey frame, beside one threshold pass
// over the same frame (built-in code, and the plug-in when it is loaded), so
// that their ratio is measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/BenchFrames.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/PluginSlots.h"

namespace {

struct GreyFrame {
  std::unique_ptr<CRasterImage> grey;
  std::unique_ptr<CRasterImage> binary;
};

const GreyFrame &SceneGrey() {
  static const GreyFrame frame = [] {
    GreyFrame made;
    std::vector<KivoBench::BenchFrame> frames = KivoBench::MakeBenchFrames(KIVO_SCENE_FILE);
    if (frames.empty()) return made;
    const CRasterImage &colour = *frames.front().frame;
    made.grey = std::make_unique<CRasterImage>(colour.width, colour.height, eGray8);
    made.binary = std::make_unique<CRasterImage>(colour.width, colour.height, eGray8);
    ImageProcessor::ConvertImage(colour, *made.grey, true);
    return made;
  }();
  return frame;
}

void Otsu(benchmark::State &state) {
  const GreyFrame &frame = SceneGrey();
  if (frame.grey == nullptr) {
    state.SkipWithError("the scene could not be read");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ImageProcessor::OtsuThreshold(*frame.grey));
  state.SetItemsProcessed(state.iterations() * frame.grey->width * frame.grey->height);
}

void ThresholdPass(benchmark::State &state, bool plugin) {
  const GreyFrame &frame = SceneGrey();
  if (frame.grey == nullptr || (plugin && !kivotest::CalledEntriesLoaded())) {
    state.SkipWithError(frame.grey == nullptr ? "the scene could not be read" : "the plug-in is not loaded");
    return;
  }
  std::optional<kivotest::BuiltInOnly> builtInOnly;
  if (!plugin) builtInOnly.emplace();
  for (auto _ : state) {
    ImageProcessor::ThresholdBinarize(*frame.grey, *frame.binary, 39);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frame.grey->width * frame.grey->height);
}

}  // namespace

BENCHMARK(Otsu)->Name("otsu/scene/640x480/builtin")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(ThresholdPass, builtin, false)
    ->Name("otsu-reference/scene/640x480/threshold-builtin")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ThresholdPass, plugin, true)
    ->Name("otsu-reference/scene/640x480/threshold-plugin")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
