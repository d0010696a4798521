// The factories of the window-system contracts, Win32 edition.

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/win32/Win32ApplicationHandler.h"
#include "kivo/gui/win32/Win32MainWindow.h"

CApplicationHandlerInterface *CreateApplicationHandler(int /*argc*/, char ** /*argv*/) {
  return new CWin32ApplicationHandler();
}

CMainWindowInterface *CreateMainWindow(int x, int y, int width, int height, const char *title) {
  return new CWin32MainWindow(x, y, width, height, title);
}
