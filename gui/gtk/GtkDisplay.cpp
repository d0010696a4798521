#include "kivo/gui/gtk/GtkDisplay.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace kivo::detail {

bool OpenGtkDisplay() {
  static const bool opened = [] {
    // The window system reads the keyboard and drives the pointer through
    // X11; the accessibility bus is not used and would only print warnings
    // where no session bus exists.
    gdk_set_allowed_backends("x11");
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return opened;
}

const char *RequestedDisplayName() {
  const char *name = std::getenv("DISPLAY");
  return name != nullptr && name[0] != '\0' ? name : "(none)";
}

}  // namespace kivo::detail
