// The one-pass pipeline beside the four calls it replaces: on one thread and
// on every processor, against the plug-in's pipeline, OpenCV's and the memory
// traffic it cannot go below (one read of the colour frame, one write of the
// grey result).

#include <string>

#include "bench/MemoryRows.h"
#include "bench/PluginControl.h"
#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"
#include "kivo/processing/BinarizePipeline.h"

namespace KivoBench {

namespace {

struct SizeTargets {
  double one640, one1080, one4096;
  double At(const FrameSize &size) const {
    if (size.width <= 640) return one640;
    return size.width <= 1920 ? one1080 : one4096;
  }
};

// One thread against the plug-in's four calls on one thread, and against the
// read-and-write limit of one thread on the two large frames; every core
// against the same limit on every core.
constexpr SizeTargets kOneOverPluginOne{0.7, 0.7, 0.7};
constexpr SizeTargets kOneOverLimit{0, 2, 2};
constexpr SizeTargets kAllOverPluginMany{0.25, 0, 0};
constexpr SizeTargets kAllOverLimit{0, 1.3, 1.3};
constexpr double kOneOverOpenCvOne = 1.0 / 20;
// Sauvola's local threshold at w = 27 in place of the level, against the
// level, at the same thread count.
constexpr int kLocalWindow = 27;
constexpr double kLocalOverGlobal = 2;

void AddOnePassRows(Registry &registry, std::vector<BenchFrame> &frames) {
  const std::string many = std::to_string(ManyThreads());
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;
    BenchFrame *p = &f;
    const std::string local = "one-pass-sauvola" + std::to_string(kLocalWindow);
    for (const int threads : {1, 0}) {
      const std::string variant = threads == 1 ? "1" : "all";
      Row row;
      row.name = RowName(f, "one-pass", variant);
      row.pixels = f.size.Pixels();
      row.body = [p, threads] { ImageProcessor::RunBinarizePipeline(*p->frame, *p->scratch, {true, 39, 3, threads}); };
      row.outputs = {f.scratch.get()};
      registry.AddRow(std::move(row));
      Row sauvola;
      sauvola.name = RowName(f, local, variant);
      sauvola.pixels = f.size.Pixels();
      sauvola.body = [p, threads] {
        static const LocalThresholdParameters parameters = [] {
          LocalThresholdParameters sauvola = LocalThresholdDefaults(LocalMethod::eSauvola);
          sauvola.window = kLocalWindow;
          return sauvola;
        }();
        ImageProcessor::BinarizePipelineSettings settings{true, 39, 3, threads};
        settings.local = &parameters;
        ImageProcessor::RunBinarizePipeline(*p->frame, *p->greyCopy, settings);
      };
      registry.AddRow(std::move(sauvola));
      registry.AddRowRatio(f.kind, f.size.Name(), local + " " + variant + "/one-pass " + variant,
                           RowName(f, local, variant), RowName(f, "one-pass", variant), kLocalOverGlobal);
    }
    const std::string frame = f.kind, size = f.size.Name();
    const std::string one = RowName(f, "one-pass", "1"), all = RowName(f, "one-pass", "all");
    registry.AddRowRatio(frame, size, "one-pass 1/pipeline plugin-1", one, RowName(f, "pipeline", "plugin-1"),
                         kOneOverPluginOne.At(f.size), kWideRoundsPerPass);
    registry.AddRowRatio(frame, size, "one-pass all/pipeline plugin-" + many, all,
                         RowName(f, "pipeline", "plugin-" + many), kAllOverPluginMany.At(f.size), kWideRoundsPerPass);
    registry.AddRowRatio(frame, size, "one-pass 1/opencv-1", one, RowName(f, "pipeline", "opencv-1"),
                         kOneOverOpenCvOne);
    registry.AddRowRatio(frame, size, "one-pass all/opencv-1", all, RowName(f, "pipeline", "opencv-1"),
                         kOneOverOpenCvOne);
    // The limit: the colour frame read once and the grey result written once.
    const Measure read = registry.TimeOf(ReadRowName(f.size)), write = registry.TimeOf(MemsetRowName(f.size));
    registry.AddRatio({frame,
                       size,
                       "one-pass 1/read-and-write",
                       registry.TimeOf(one),
                       [read, write] { return read() + write(); },
                       kOneOverLimit.At(f.size),
                       {one, ReadRowName(f.size), MemsetRowName(f.size)},
                       kWideRoundsPerPass});
    // And every core against every core reading and writing at once.
    registry.AddRowRatio(frame, size, "one-pass all/read-and-write-all", all, ReadAndWriteAllRowName(f.size),
                         kAllOverLimit.At(f.size), kWideRoundsPerPass);
  }
}

KIVO_BENCH_ROWS(AddOnePassRows);

}  // namespace

}  // namespace KivoBench
