#include "bench/DisplayBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kivo/gui/win32/DibPixels.h"

namespace KivoBench {

namespace {

// The Win32 window system's SetImage without the system itself: the
// conversion into the clean copy and its copy into the DIB section's bits,
// which is all the pixel work it does per frame.
struct DibBuffers {
  std::unique_ptr<unsigned char[]> displayCopy;
  std::unique_ptr<unsigned char[]> dibBits;
  std::size_t bytes;
};

DibBuffers *MakeDibBuffers(const FrameSize &size) {
  auto *buffers = new DibBuffers;
  buffers->bytes = static_cast<std::size_t>(DibSize(size.width, size.height));
  buffers->displayCopy = std::make_unique<unsigned char[]>(buffers->bytes);
  buffers->dibBits = std::make_unique<unsigned char[]>(buffers->bytes);
  std::memset(buffers->dibBits.get(), 0, buffers->bytes);  // touched before timing
  std::memset(buffers->displayCopy.get(), 0, buffers->bytes);
  return buffers;
}

void DibSetImage(const CRasterImage &image, DibBuffers &buffers) {
  ConvertToDib(image, buffers.displayCopy.get());
  std::memcpy(buffers.dibBits.get(), buffers.displayCopy.get(), buffers.bytes);
  benchmark::ClobberMemory();
}

}  // namespace

void RegisterDisplayBenchmark(const BenchFrame &f, const char *operation, const char *variant,
                              void (*body)(const BenchFrame &frame, void *context), void *context) {
  const std::string name = f.kind + "/" + f.size.Name() + "/" + operation + "/" + variant;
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
  for (const BenchFrame &f : frames)
    if (f.kind == "scene" && f.size.height <= 1080) shown.push_back(&f);
  for (const BenchFrame *f : shown) {
    // Kept for the whole run: the benchmarks run after registration.
    DibBuffers *buffers = MakeDibBuffers(f->size);
    RegisterDisplayBenchmark(
        *f, "set-image-grey", "win32-dib",
        [](const BenchFrame &frame, void *context) { DibSetImage(*frame.grey, *static_cast<DibBuffers *>(context)); },
        buffers);
    RegisterDisplayBenchmark(
        *f, "set-image-colour", "win32-dib",
        [](const BenchFrame &frame, void *context) { DibSetImage(*frame.frame, *static_cast<DibBuffers *>(context)); },
        buffers);
    RegisterDisplayBenchmark(
        *f, "copy-display-buffer", "win32-memcpy",
        [](const BenchFrame &, void *context) {
          auto &b = *static_cast<DibBuffers *>(context);
          std::memcpy(b.dibBits.get(), b.displayCopy.get(), b.bytes);
          benchmark::ClobberMemory();
        },
        buffers);
  }
  if (!RegisterGtkDisplayBenchmarks(shown))
    std::printf("note: no X display, so the GTK window system's SetImage is not measured\n");
}

}  // namespace KivoBench
