#include "kivo/gui/win32/Win32ApplicationHandler.h"

#include <windows.h>
#include <commctrl.h>

CWin32ApplicationHandler::CWin32ApplicationHandler() { InitCommonControls(); }

CWin32ApplicationHandler::~CWin32ApplicationHandler() {}

// Drains the thread's queue without waiting, so that the caller can do its
// own work between calls. A quit request ends the call at once and leaves
// whatever is queued behind it.
bool CWin32ApplicationHandler::ProcessEventsAndGetExit() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return false;
}

void CWin32ApplicationHandler::Reset() {}
