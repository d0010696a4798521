#include "kivo/gui/gtk/GtkApplicationHandler.h"

#include <gtk/gtk.h>

namespace kivo::detail {

namespace {

// One thread runs the window system, so no lock.
bool quitRequested = false;

bool TakeQuitRequest() {
  const bool requested = quitRequested;
  quitRequested = false;
  return requested;
}

}  // namespace

CGtkApplicationHandler::CGtkApplicationHandler() {}

CGtkApplicationHandler::~CGtkApplicationHandler() {}

// Runs the main loop's iterations that are ready without waiting, so that
// the caller can do its own work between calls. A quit request ends the call
// at once and leaves whatever else is waiting for the next call.
bool CGtkApplicationHandler::ProcessEventsAndGetExit() {
  if (TakeQuitRequest()) return true;
  while (gtk_events_pending()) {
    gtk_main_iteration_do(FALSE);
    if (TakeQuitRequest()) return true;
  }
  return false;
}

void CGtkApplicationHandler::Reset() {}

void CGtkApplicationHandler::PostQuitRequest() { quitRequested = true; }

}  // namespace kivo::detail
