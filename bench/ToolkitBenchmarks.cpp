/*
 * Registers each operation on each frame once per variant with Google Benchmark, and checks that
 * both variants produce the same images. Registration only stores closures, which run later and
 * point into the caller's frames; that vector must stay alive and keep its elements in place until
 * the benchmarks are done. The single operations write to scratch, the pipeline to result and
 * eroded.
 */
#include "bench/ToolkitBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "kivo/processing/ImageProcessor.h"
#include "tests/support/PluginSlots.h"

namespace KivoBench {

namespace {

enum class Variant { eBuiltIn, ePlugin };

const char *NameOf(Variant variant) { return variant == Variant::eBuiltIn ? "builtin" : "plugin"; }

constexpr int kDemoThreshold = 39;
constexpr int kDemoMaskSize = 3;

// The demo's per-frame work, into the demo's images.
void DemoPipeline(BenchFrame &f, int maskSize) {
  ImageProcessor::ConvertImage(*f.frame, *f.result, true);
  // Thresholds in place, so the grey image is gone afterwards; the dilation then overwrites the
  // binary one. What remains is the erosion in eroded and the opening in result.
  ImageProcessor::ThresholdBinarize(*f.result, *f.result, kDemoThreshold);
  ImageProcessor::Erode(*f.result, *f.eroded, maskSize);
  ImageProcessor::Dilate(*f.eroded, *f.result, maskSize);
}

void Register(const BenchFrame &f, const std::string &operation, Variant variant, std::function<void()> body) {
  const std::string name = f.kind + "/" + f.size.Name() + "/" + operation + "/" + NameOf(variant);
  const long long pixels = f.size.Pixels();
  benchmark::RegisterBenchmark(name.c_str(),
                               [variant, pixels, body](benchmark::State &state) {
                                 // Tested when the benchmark runs, not when it is registered: the
                                 // name stays listed and reports an error, which the summary
                                 // skips.
                                 if (variant == Variant::ePlugin && !kivotest::CalledEntriesLoaded()) {
                                   state.SkipWithError("the plug-in is not loaded");
                                   return;
                                 }
                                 // Declared outside the loop so that the guard lasts through every
                                 // iteration and its set-up is not timed.
                                 std::optional<kivotest::BuiltInOnly> builtInOnly;
                                 if (variant == Variant::eBuiltIn) builtInOnly.emplace();
                                 for (auto _ : state) {
                                   body();
                                   // Makes the compiler treat the written pixels as used, so the
                                   // work is not dropped.
                                   benchmark::ClobberMemory();
                                 }
                                 state.SetItemsProcessed(state.iterations() * pixels);
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

}  // namespace

void RegisterToolkitBenchmarks(std::vector<BenchFrame> &frames) {
  for (BenchFrame &f : frames) {
    BenchFrame *p = &f;
    for (const Variant variant : {Variant::eBuiltIn, Variant::ePlugin}) {
      Register(f, "convert", variant, [p] { ImageProcessor::ConvertImage(*p->frame, *p->scratch, true); });
      Register(f, "threshold", variant,
               [p] { ImageProcessor::ThresholdBinarize(*p->grey, *p->scratch, kDemoThreshold); });
      Register(f, "erode", variant, [p] { ImageProcessor::Erode(*p->binary, *p->scratch, kDemoMaskSize); });
      Register(f, "dilate", variant, [p] { ImageProcessor::Dilate(*p->eroded, *p->scratch, kDemoMaskSize); });
      Register(f, "pipeline", variant, [p] { DemoPipeline(*p, kDemoMaskSize); });
    }
  }
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;
    BenchFrame *p = &f;
    // Registered after all the dilate benchmarks: each of these leaves the erosion of its own mask
    // size in eroded, the image that dilate reads.
    for (int maskSize = 2; maskSize <= 11; ++maskSize)
      Register(f, "pipeline-mask" + std::to_string(maskSize), Variant::eBuiltIn,
               [p, maskSize] { DemoPipeline(*p, maskSize); });
  }
}

bool VariantsAgree(std::vector<BenchFrame> &frames) {
  bool agree = true;
  for (BenchFrame &f : frames) {
    const std::size_t n = static_cast<std::size_t>(f.size.Pixels());
    DemoPipeline(f, kDemoMaskSize);
    // Copies, because the second run writes into the same two images. The n bytes assume one byte
    // per pixel and rows without gaps.
    const std::vector<unsigned char> result(f.result->pixels, f.result->pixels + n);
    const std::vector<unsigned char> eroded(f.eroded->pixels, f.eroded->pixels + n);
    {
      // The guard's block ends before the comparison, so the next frame's first run is outside it
      // again.
      const kivotest::BuiltInOnly builtInOnly;
      DemoPipeline(f, kDemoMaskSize);
    }
    // After a mismatch the comparisons are skipped, but the pipeline still runs on the remaining
    // frames.
    agree = agree && std::memcmp(result.data(), f.result->pixels, n) == 0 &&
            std::memcmp(eroded.data(), f.eroded->pixels, n) == 0;
  }
  return agree;
}

}  // namespace KivoBench
