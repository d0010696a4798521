#pragma once
// The GTK event pump. GTK itself is opened by the factory before the first
// handler exists (see GtkDisplay.h).

#include "kivo/gui/ApplicationHandlerInterface.h"

namespace kivo::detail {

class CGtkApplicationHandler : public CApplicationHandlerInterface {
 public:
  CGtkApplicationHandler();
  ~CGtkApplicationHandler() override;

  bool ProcessEventsAndGetExit() override;
  void Reset() override;

  // The request to end the application, made when the last open main window
  // was closed. The pump meets it once, as the Win32 pump meets its quit
  // message.
  static void PostQuitRequest();
};

}  // namespace kivo::detail
