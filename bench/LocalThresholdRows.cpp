// The local thresholds on the 4096x3072 scene's grey frame, one thread:
// Sauvola at w = 15, 27 and 101 and Mean-C at w = 27. Running sums make the
// cost the same for every w: w = 101 and w = 15 within 1.2x of each other,
// both ways. Sauvola at w = 27 on 8 threads too: at most 0.2x one thread.

#include "bench/LocalThresholdRows.h"

#include <memory>

#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"
#include "kivo/processing/LocalThresholds.h"

namespace KivoBench {

BenchFrame *LargestScene(std::vector<BenchFrame> &frames) {
  for (BenchFrame &f : frames) {
    if (f.kind == "scene" && f.size.width == 4096 && f.size.height == 3072) return &f;
  }
  return nullptr;
}

namespace {

constexpr double kWindowCostSpread = 1.2;
constexpr int kManyThreads = 8;
constexpr double kManyOverOne = 0.2;

void AddLocalThresholdRows(Registry &registry, std::vector<BenchFrame> &frames) {
  BenchFrame *f = LargestScene(frames);
  if (f == nullptr) return;
  auto output = std::make_shared<CRasterImage>(f->size.width, f->size.height, eGray8);
  const auto add = [&](LocalMethod method, const char *name, int window, int threads = 1) {
    LocalThresholdParameters p;
    p.method = method;
    p.window = window;
    p.threads = threads;
    const CRasterImage *grey = f->grey.get();
    Row row = VariantRow(*f, std::string(name) + "-" + std::to_string(window), "toolkit-" + std::to_string(threads), 0,
                         [grey, output, p] { ImageProcessor::LocalThreshold(*grey, *output, p); });
    registry.AddRow(std::move(row));
  };
  for (const int window : {15, kComparedWindow, 101}) add(LocalMethod::eSauvola, "sauvola", window);
  add(LocalMethod::eMean, "mean-c", kComparedWindow);
  add(LocalMethod::eSauvola, "sauvola", kComparedWindow, kManyThreads);
  const std::string frame = f->kind, size = f->size.Name();
  const std::string wide = RowName(*f, "sauvola-101", "toolkit-1"), narrow = RowName(*f, "sauvola-15", "toolkit-1");
  registry.AddRowRatio(frame, size, "sauvola w101/w15 toolkit-1", wide, narrow, kWindowCostSpread);
  registry.AddRowRatio(frame, size, "sauvola w15/w101 toolkit-1", narrow, wide, kWindowCostSpread);
  const std::string compared = "sauvola-" + std::to_string(kComparedWindow), many = std::to_string(kManyThreads);
  registry.AddRowRatio(frame, size, compared + " toolkit-" + many + "/toolkit-1",
                       RowName(*f, compared, "toolkit-" + many), RowName(*f, compared, "toolkit-1"), kManyOverOne);
}

KIVO_BENCH_ROWS(AddLocalThresholdRows);

}  // namespace

}  // namespace KivoBench
