// The toolkit's operations and the demo's per-frame pipeline, each with the
// built-in code, the plug-in on one thread and the plug-in on many; the
// mask sizes 2 to 11 of the opening with the built-in code.

#include "bench/ToolkitRows.h"

#include <string>

#include "bench/PluginControl.h"
#include "bench/Protocol.h"
#include "kivo/processing/ImageProcessor.h"

namespace KivoBench {

namespace {

constexpr int kDemoThreshold = 39;
constexpr int kDemoMaskSize = 3;

struct Variant {
  std::string name;
  int pluginThreads;  // 0 for the built-in code
};

// The order matters: AddToolkitRows takes the name of the third entry for its ratios of many
// threads to one. With ManyThreads() at 8 that name is "plugin-8".
std::vector<Variant> Variants() {
  return {{"builtin", 0}, {"plugin-1", 1}, {"plugin-" + std::to_string(ManyThreads()), ManyThreads()}};
}

// One line of the table below. run and outputs are plain function pointers, so their lambdas can
// capture nothing and get the frame as an argument.
struct Operation {
  const char *name;
  unsigned entries;
  void (*run)(BenchFrame &f);
  // The images that run writes, which become the row's outputs; they have to change together with
  // run.
  std::vector<CRasterImage *> (*outputs)(const BenchFrame &f);
};

std::vector<CRasterImage *> Scratch(const BenchFrame &f) { return {f.scratch.get()}; }
std::vector<CRasterImage *> DemoImages(const BenchFrame &f) { return {f.result.get(), f.eroded.get()}; }

const Operation kOperations[] = {
    {"convert", eConvertEntry, [](BenchFrame &f) { ImageProcessor::ConvertImage(*f.frame, *f.scratch, true); },
     Scratch},
    {"threshold", eThresholdEntry,
     [](BenchFrame &f) { ImageProcessor::ThresholdBinarize(*f.grey, *f.scratch, kDemoThreshold); }, Scratch},
    {"erode", eErodeEntry, [](BenchFrame &f) { ImageProcessor::Erode(*f.binary, *f.scratch, kDemoMaskSize); }, Scratch},
    // The opening's dilation works on the eroded image; dilate-binary on
    // the binary image itself, which has not been thinned out first.
    {"dilate", eDilateEntry, [](BenchFrame &f) { ImageProcessor::Dilate(*f.erodedBinary, *f.scratch, kDemoMaskSize); },
     Scratch},
    {"dilate-binary", eDilateEntry, [](BenchFrame &f) { ImageProcessor::Dilate(*f.binary, *f.scratch, kDemoMaskSize); },
     Scratch},
    {"pipeline", ePipelineEntries, [](BenchFrame &f) { DemoPipeline(f, kDemoMaskSize); }, DemoImages},
};

}  // namespace

// Each step reads what the one before wrote. The threshold works in place and the dilation
// overwrites its image, so eroded ends with the erosion and result with the opening, the two
// images DemoImages lists.
void DemoPipeline(BenchFrame &f, int maskSize) {
  ImageProcessor::ConvertImage(*f.frame, *f.result, true);
  ImageProcessor::ThresholdBinarize(*f.result, *f.result, kDemoThreshold);
  ImageProcessor::Erode(*f.result, *f.eroded, maskSize);
  ImageProcessor::Dilate(*f.eroded, *f.result, maskSize);
}

std::string RowName(const BenchFrame &f, const std::string &operation, const std::string &variant) {
  return f.kind + "/" + f.size.Name() + "/" + operation + "/" + variant;
}

// Here 0 means the built-in code, not the plug-in's default thread count. A caller that wants the
// default passes 1 and replaces before with SetPluginThreads(0), as the threading rows do.
Row VariantRow(const BenchFrame &f, const std::string &operation, const std::string &variant, int pluginThreads,
               std::function<void()> body) {
  Row row;
  row.name = RowName(f, operation, variant);
  row.body = std::move(body);
  row.pixels = f.size.Pixels();
  // The two hooks belong together: without the restoring one, later plug-in rows would find the
  // slots empty.
  if (pluginThreads == 0) {
    row.before = EmptyPluginSlots;
    row.after = RestorePluginSlots;
  } else {
    // Nothing resets the count afterwards; each plug-in row sets its own before it runs.
    row.before = [pluginThreads] { SetPluginThreads(pluginThreads); };
  }
  return row;
}

namespace {

void AddToolkitRows(Registry &registry, std::vector<BenchFrame> &frames) {
  const std::vector<Variant> variants = Variants();
  const std::string many = variants[2].name;
  for (BenchFrame &f : frames) {
    // The bodies keep this pointer after the function returns, so frames must outlive the
    // registry's runs and must not reallocate.
    BenchFrame *p = &f;
    const std::string frame = f.kind, size = f.size.Name();
    for (const Operation &operation : kOperations) {
      for (const Variant &variant : variants) {
        const auto run = operation.run;
        Row row = VariantRow(f, operation.name, variant.name, variant.pluginThreads, [p, run] { run(*p); });
        // Built-in rows call no plug-in entries and keep the row's default.
        if (variant.pluginThreads > 0) row.entries = operation.entries;
        row.outputs = operation.outputs(f);
        registry.AddRow(std::move(row));
      }
      const std::string op = operation.name;
      // Both ratios divide by the plug-in on one thread: the first shows what the plug-in gains,
      // the second what more threads add. Neither passes a target.
      registry.AddRowRatio(frame, size, op + " builtin/plugin-1", RowName(f, op, "builtin"),
                           RowName(f, op, "plugin-1"));
      registry.AddRowRatio(frame, size, op + " " + many + "/plugin-1", RowName(f, op, many),
                           RowName(f, op, "plugin-1"));
    }
    // Other kinds of frame get no rows for the mask sizes.
    if (f.kind != "scene") continue;
    // The built-in opening at every mask size against mask 3.
    for (int maskSize = 2; maskSize <= 11; ++maskSize) {
      const std::string op = "pipeline-mask" + std::to_string(maskSize);
      Row row = VariantRow(f, op, "builtin", 0, [p, maskSize] { DemoPipeline(*p, maskSize); });
      row.outputs = DemoImages(f);
      registry.AddRow(std::move(row));
      // The divisor is the plain pipeline row, which already uses mask 3, so mask 3 gets a row but
      // no ratio. Against the target of 1.6, 3 ms over 2 ms gives 1.5.
      if (maskSize != kDemoMaskSize)
        registry.AddRowRatio(frame, size, op + "/mask3 builtin", RowName(f, op, "builtin"),
                             RowName(f, "pipeline", "builtin"), 1.6);
    }
  }
}

// AddToolkitRows is local to this namespace, so its rows reach a registry only through this line.
KIVO_BENCH_ROWS(AddToolkitRows);

}  // namespace

}  // namespace KivoBench
