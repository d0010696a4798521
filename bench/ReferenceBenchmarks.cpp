/*
 * Registers two Google Benchmark cases per frame, a read of the frame's bytes and a memcpy of them
 * into its copy. RegisterReferenceBenchmarks passes each body to RegisterOn, which wraps it in the
 * timing loop, and the read goes through StreamingRead, which picks AVX2 or SSE2 loads at run
 * time. The registered cases hold pointers into the frames vector, so it must neither reallocate
 * nor be destroyed before the benchmarks have run.
 */
#include "bench/ReferenceBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace KivoBench {

namespace {

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

void RegisterOn(const BenchFrame &f, const char *operation, const char *variant,
                void (*body)(const BenchFrame &f, benchmark::State &state)) {
  const std::string name = f.kind + "/" + f.size.Name() + "/" + operation + "/" + variant;
  const BenchFrame *p = &f;
  benchmark::RegisterBenchmark(name.c_str(),
                               [p, body](benchmark::State &state) {
                                 for (auto _ : state) body(*p, state);
                                 state.SetItemsProcessed(state.iterations() * p->size.Pixels());
                               })
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

// Three bytes a pixel with no padding between rows: 640x480 gives 3 * 307200 = 921600.
std::size_t FrameBytes(const BenchFrame &f) { return static_cast<std::size_t>(3 * f.size.Pixels()); }

}  // namespace

unsigned StreamingRead(const unsigned char *data, std::size_t size) {
  // The static asks the processor once; later calls only read the flag.
  static const bool avx2 = HasAvx2();
  return avx2 ? Avx2::StreamingRead(data, size) : Sse2::StreamingRead(data, size);
}

const char *StreamingReadLoads() { return HasAvx2() ? "32-byte AVX2 loads" : "16-byte SSE2 loads"; }

void RegisterReferenceBenchmarks(std::vector<BenchFrame> &frames) {
  for (const BenchFrame &f : frames) {
    RegisterOn(f, "read-frame", "floor", [](const BenchFrame &frame, benchmark::State &) {
      benchmark::DoNotOptimize(StreamingRead(frame.frame->pixels, FrameBytes(frame)));
    });
    RegisterOn(f, "copy-frame", "memcpy", [](const BenchFrame &frame, benchmark::State &) {
      std::memcpy(frame.frameCopy->pixels, frame.frame->pixels, FrameBytes(frame));
      benchmark::ClobberMemory();
    });
  }
}

}  // namespace KivoBench
