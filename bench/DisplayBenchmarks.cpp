/*
 * Picks the scene frames at most 1080 rows high and passes them to the GTK registration, which
 * calls back here to name and time each operation.
 */
#include "bench/DisplayBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace KivoBench {

void RegisterDisplayBenchmark(const BenchFrame &f, const char *operation, const char *variant,
                              void (*body)(const BenchFrame &frame, void *context), void *context) {
  const std::string name = f.kind + "/" + f.size.Name() + "/" + operation + "/" + variant;
  // The lambda runs after this function returns, so the frame and context must outlive
  // registration, and the vector holding the frames must not reallocate.
  const BenchFrame *p = &f;
  benchmark::RegisterBenchmark(name.c_str(),
                               [p, body, context](benchmark::State &state) {
                                 for (auto _ : state) body(*p, context);
                                 state.SetItemsProcessed(state.iterations() * p->size.Pixels());
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

void RegisterDisplayBenchmarks(std::vector<BenchFrame> &frames) {
  std::vector<const BenchFrame *> shown;
  // The limit is inclusive: a 1920x1080 scene stays, a 4096x3072 one is left out.
  for (const BenchFrame &f : frames)
    if (f.kind == "scene" && f.size.height <= 1080) shown.push_back(&f);
  if (!RegisterGtkDisplayBenchmarks(shown))
    std::printf("note: no X display, so the GTK window system's SetImage is not measured\n");
}

}  // namespace KivoBench
