// OtsuThreshold on each scene frame's grey image beside one threshold pass
// over the same image with the built-in code (ToolkitRows.cpp), so that the
// level costs are seen against the pass that uses the level.

#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"
#include "kivo/processing/ImageProcessor.h"

namespace KivoBench {

namespace {

void AddOtsuRows(Registry &registry, std::vector<BenchFrame> &frames) {
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;
    const CRasterImage *grey = f.grey.get();
    registry.AddRow(VariantRow(f, "otsu", "builtin", 0, [grey] {
      volatile unsigned char level = ImageProcessor::OtsuThreshold(*grey);
      (void)level;
    }));
    registry.AddRowRatio(f.kind, f.size.Name(), "otsu builtin/threshold-builtin", RowName(f, "otsu", "builtin"),
                         RowName(f, "threshold", "builtin"));
  }
}

KIVO_BENCH_ROWS(AddOtsuRows);

}  // namespace

}  // namespace KivoBench
