#pragma once
// Opening GTK on an X display.

namespace kivo::detail {

// Opens GTK on the X display once per process; later calls return the first
// result. Returns false, without aborting, when no display can be opened.
bool OpenGtkDisplay();
// The display GTK was asked for, for messages: DISPLAY, or "(none)".
const char *RequestedDisplayName();

}  // namespace kivo::detail
