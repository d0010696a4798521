// Tells which text a label of the demo shows: renders each candidate text in
// a label of the GTK window system, of the same size, on the same screen, and
// prints the first whose pixels equal the demo's label (a PPM cut from a
// screenshot). Exit status 0 when one matched, 1 when none did.
//   LabelReader shown.ppm TEXT...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/image/RasterImage.h"

using namespace kivo::detail;

namespace {

void PumpFor(CApplicationHandlerInterface &handler, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    handler.ProcessEventsAndGetExit();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The label's pixels on the screen, red, green, blue, rows top-down.
std::vector<unsigned char> ReadLabel(GtkWidget *frame, int width, int height) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(frame), &x, &y);
  Display *display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
  std::vector<unsigned char> rgb;
  if (image == nullptr) return rgb;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      rgb.insert(rgb.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                             static_cast<unsigned char>(pixel)});
    }
  XDestroyImage(image);
  return rgb;
}

}  // namespace

int main(int argc, char **argv) {
  CRasterImage shown;
  if (argc < 3 || !shown.LoadFromFile(argv[1]) || shown.type != eRGB24Interleaved) {
    std::fprintf(stderr, "usage: LabelReader shown.ppm TEXT...\n");
    return 2;
  }
  const std::vector<unsigned char> expected(shown.pixels, shown.pixels + 3 * shown.width * shown.height);
  std::unique_ptr<CApplicationHandlerInterface> handler(CreateApplicationHandler(0, nullptr));
  // Far from the demo's window, so that neither covers the other.
  std::unique_ptr<CMainWindowInterface> window(CreateMainWindow(900, 700, shown.width, shown.height, "Label Reader"));
  WidgetHandle label = window->AddLabel(0, 0, shown.width, shown.height, argv[2], nullptr);
  window->Show(nullptr);
  PumpFor(*handler, 1000);
  for (int candidate = 2; candidate < argc; ++candidate) {
    window->SetText(label, argv[candidate]);
    PumpFor(*handler, 40);
    if (ReadLabel(FromHandle(label)->frame, shown.width, shown.height) == expected) {
      std::printf("%s\n", argv[candidate]);
      return 0;
    }
  }
  return 1;
}
