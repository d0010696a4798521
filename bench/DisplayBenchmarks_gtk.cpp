// The GTK window system's SetImage, measured on a hidden main window with one
// image window per frame size, beside a memcpy of as many bytes as its
// display buffer (a cairo image surface) holds.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <cstring>
#include <memory>

#include "bench/DisplayBenchmarks.h"
#include "kivo/gui/gtk/GtkDisplay.h"
#include "kivo/gui/gtk/GtkMainWindow.h"

namespace KivoBench {

namespace {

struct GtkTarget {
  CMainWindowInterface *window;
  WidgetHandle image;
  std::unique_ptr<unsigned char[]> copySource, copyTarget;
  std::size_t bytes;
};

void SetImageOf(const CRasterImage &image, GtkTarget &target) {
  target.window->SetImage(target.image, image);
  benchmark::ClobberMemory();
}

}  // namespace

bool RegisterGtkDisplayBenchmarks(const std::vector<const BenchFrame *> &frames) {
  if (!OpenGtkDisplay()) return false;
  // Both live for the whole run: the benchmarks run after registration.
  CreateApplicationHandler(0, nullptr);
  CMainWindowInterface *window = CreateMainWindow(0, 0, 1920, 1080, "Display benchmark");
  for (const BenchFrame *f : frames) {
    auto *target = new GtkTarget;
    target->window = window;
    target->image = window->AddImageWindow(0, 0, f->size.width, f->size.height, nullptr);
    window->SetImage(target->image, *f->frame);  // the buffer exists before timing
    const auto &record = static_cast<const CGtkImageWindow &>(*FromHandle(target->image));
    target->bytes = static_cast<std::size_t>(record.surfaceStride) * record.displayHeight;
    target->copySource = std::make_unique<unsigned char[]>(target->bytes);
    target->copyTarget = std::make_unique<unsigned char[]>(target->bytes);
    std::memset(target->copySource.get(), 1, target->bytes);
    std::memset(target->copyTarget.get(), 0, target->bytes);
    RegisterDisplayBenchmark(
        *f, "set-image-grey", "gtk",
        [](const BenchFrame &frame, void *context) { SetImageOf(*frame.grey, *static_cast<GtkTarget *>(context)); },
        target);
    RegisterDisplayBenchmark(
        *f, "set-image-colour", "gtk",
        [](const BenchFrame &frame, void *context) { SetImageOf(*frame.frame, *static_cast<GtkTarget *>(context)); },
        target);
    RegisterDisplayBenchmark(
        *f, "copy-display-buffer", "gtk-memcpy",
        [](const BenchFrame &, void *context) {
          auto &t = *static_cast<GtkTarget *>(context);
          std::memcpy(t.copyTarget.get(), t.copySource.get(), t.bytes);
          benchmark::ClobberMemory();
        },
        target);
  }
  return true;
}

}  // namespace KivoBench
