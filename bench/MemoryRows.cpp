// What moving the pipeline's bytes costs at the least, at each frame size:
// a read of the colour frame with the widest vector loads, a memset and a
// memcpy of a grey image, and from them the contract's memory bound. Each
// operation of the pipeline reads its input and writes its whole output:
// 3 + 1 bytes per pixel for the grey conversion, 1 + 1 for the threshold,
// the erosion and the dilation, 10 in all. The bound prices them the
// cheaper of two ways: the four written bytes copied at the memcpy rate
// with two colour bytes read beside them, or the six read bytes at the read
// rate and the four written ones at the memset rate.

#include "bench/MemoryRows.h"

#include <algorithm>
#include <cstring>

#include "bench/StreamingRead.h"
#include "bench/ToolkitRows.h"
#include "kivo/processing/detail/BandThreads.h"

namespace KivoBench {

namespace {

std::string MemoryRowName(const FrameSize &size, const char *operation) {
  return std::string("memory/") + size.Name() + "/" + operation + "/reference";
}

}  // namespace

double MemoryBound(double readSeconds, double memsetSeconds, double memcpySeconds) {
  // readSeconds reads 3 bytes per pixel, memset writes 1, memcpy moves 1.
  const double copied = 4 * memcpySeconds + 2 * readSeconds / 3;
  const double apart = 6 * readSeconds / 3 + 4 * memsetSeconds;
  return copied < apart ? copied : apart;
}

std::string ReadRowName(const FrameSize &size) { return MemoryRowName(size, "read-frame"); }
std::string MemsetRowName(const FrameSize &size) { return MemoryRowName(size, "memset-grey"); }
std::string MemcpyRowName(const FrameSize &size) { return MemoryRowName(size, "memcpy-grey"); }
std::string ReadAndWriteAllRowName(const FrameSize &size) { return MemoryRowName(size, "read-and-write-all"); }

Measure BoundMeasure(Registry &registry, const FrameSize &size) {
  const Measure read = registry.TimeOf(ReadRowName(size));
  const Measure set = registry.TimeOf(MemsetRowName(size));
  const Measure copy = registry.TimeOf(MemcpyRowName(size));
  return [read, set, copy] {
    const double r = read(), s = set(), c = copy();
    return MemoryBound(r, s, c);
  };
}

namespace {

void AddMemoryRows(Registry &registry, std::vector<BenchFrame> &frames) {
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;  // the same buffers' sizes for every kind
    const BenchFrame *p = &f;
    const auto bytes = static_cast<std::size_t>(f.size.Pixels());
    auto add = [&](std::string name, std::function<void()> body) {
      Row row;
      row.name = std::move(name);
      row.body = std::move(body);
      row.pixels = f.size.Pixels();
      registry.AddRow(std::move(row));
    };
    add(ReadRowName(f.size), [p, bytes] { StreamingRead(p->frame->pixels, 3 * bytes); });
    add(MemsetRowName(f.size), [p, bytes] { std::memset(p->greyCopy->pixels, 0x5A, bytes); });
    add(MemcpyRowName(f.size), [p, bytes] { std::memcpy(p->greyCopy->pixels, p->grey->pixels, bytes); });
    // Every processor (the toolkit's band pool, as the one-pass pipeline
    // uses it) reads its band of the frame and writes its band of the grey
    // image.
    const int height = f.size.height, bands = std::min(kivo::detail::BandThreadsFor(0, 1 << 20), height);
    add(ReadAndWriteAllRowName(f.size), [p, height, bands] {
      const auto row = static_cast<std::size_t>(p->frame->width);
      kivo::detail::RunBands(bands, [&](int band) {
        const std::size_t first = static_cast<std::size_t>(height) * band / bands * row;
        const std::size_t end = static_cast<std::size_t>(height) * (band + 1) / bands * row;
        StreamingRead(p->frame->pixels + 3 * first, 3 * (end - first));
        std::memset(p->greyCopy->pixels + first, 0x5A, end - first);
      });
    });
  }
  // The scene's single-thread pipeline, per size; at 640x480 every image
  // fits the cache and the bound says nothing of the code.
  constexpr double kTargets[] = {0, 1.5, 1.5};
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;
    for (int k = 0; k < 3; ++k) {
      if (kFrameSizes[k].Name() != f.size.Name()) continue;
      const std::string pipeline = RowName(f, "pipeline", "plugin-1");
      registry.AddRatio({f.kind,
                         f.size.Name(),
                         "pipeline plugin-1/bound",
                         registry.TimeOf(pipeline),
                         BoundMeasure(registry, f.size),
                         kTargets[k],
                         {pipeline, ReadRowName(f.size), MemsetRowName(f.size), MemcpyRowName(f.size)}});
    }
  }
}

KIVO_BENCH_ROWS(AddMemoryRows);

}  // namespace

}  // namespace KivoBench
