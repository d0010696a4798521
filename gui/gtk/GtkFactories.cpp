// The factories of the window-system contracts, GTK edition.

#include <cstdio>
#include <cstdlib>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/gtk/GtkApplicationHandler.h"
#include "kivo/gui/gtk/GtkDisplay.h"
#include "kivo/gui/gtk/GtkMainWindow.h"

using namespace kivo::detail;

// Without a display no window can exist, and the contract has no way to say
// so: the program ends here with one line on standard error instead of
// aborting inside GTK.
CApplicationHandlerInterface *CreateApplicationHandler(int /*argc*/, char ** /*argv*/) {
  if (!OpenGtkDisplay()) {
    std::fprintf(stderr, "error: cannot open the X display %s: no window can be shown\n", RequestedDisplayName());
    std::exit(1);
  }
  return new CGtkApplicationHandler();
}

CMainWindowInterface *CreateMainWindow(int x, int y, int width, int height, const char *title) {
  return new CGtkMainWindow(x, y, width, height, title);
}
