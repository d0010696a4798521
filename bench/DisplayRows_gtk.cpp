// What showing a frame costs the native window system: SetImage of the grey
// result and of the colour frame into the display buffer (a cairo image
// surface) of a hidden image window, against a memcpy of as many bytes as
// that buffer holds, for the 640x480 and 1920x1080 scene frames. Nothing is
// measured without an X display. (The Win32 window system's SetImage is
// priced under Wine by bench/probes/SetImageProbe.cpp.)

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/Protocol.h"
#include "kivo/gui/gtk/GtkDisplay.h"
#include "kivo/gui/gtk/GtkMainWindow.h"

using namespace kivo::detail;

namespace KivoBench {

namespace {

constexpr double kSetImageOverMemcpy = 1.5;

struct DisplayBuffer {
  CMainWindowInterface *window;
  WidgetHandle image;
  std::vector<unsigned char> copySource, copyTarget;
};

void AddGtkDisplayRows(Registry &registry, std::vector<BenchFrame> &frames) {
  if (!OpenGtkDisplay()) {
    std::printf("note: no X display, so the GTK window system's SetImage is not measured\n");
    return;
  }
  // Both live for the whole run.
  CreateApplicationHandler(0, nullptr);
  CMainWindowInterface *window = CreateMainWindow(0, 0, 1920, 1080, "Display benchmark");
  for (BenchFrame &f : frames) {
    if (f.kind != "scene" || f.size.height > 1080) continue;
    auto target = std::make_shared<DisplayBuffer>();
    target->window = window;
    target->image = window->AddImageWindow(0, 0, f.size.width, f.size.height, nullptr);
    window->SetImage(target->image, *f.frame);  // the buffer exists before timing
    const auto &record = static_cast<const CGtkImageWindow &>(*FromHandle(target->image));
    const std::size_t bytes = static_cast<std::size_t>(record.surfaceStride) * record.displayHeight;
    target->copySource.assign(bytes, 1);
    target->copyTarget.assign(bytes, 0);
    const std::string prefix = f.kind + "/" + f.size.Name() + "/";
    const std::string copyRow = prefix + "copy-display-buffer/gtk-memcpy";
    Row copy;
    copy.name = copyRow;
    copy.body = [target] {
      std::memcpy(target->copyTarget.data(), target->copySource.data(), target->copySource.size());
    };
    copy.pixels = f.size.Pixels();
    registry.AddRow(std::move(copy));
    for (const bool grey : {true, false}) {
      const std::string operation = grey ? "set-image-grey" : "set-image-colour";
      const CRasterImage *image = grey ? f.grey.get() : f.frame.get();
      Row row;
      row.name = prefix + operation + "/gtk";
      row.body = [target, image] { target->window->SetImage(target->image, *image); };
      row.pixels = f.size.Pixels();
      registry.AddRow(row);
      registry.AddRowRatio(f.kind, f.size.Name(), operation + " gtk/memcpy", row.name, copyRow, kSetImageOverMemcpy);
    }
  }
}

KIVO_BENCH_ROWS(AddGtkDisplayRows);

}  // namespace

}  // namespace KivoBench
