#pragma once
// Shared pieces of the Win32 window tests: message boxes caught instead of
// shown, a callback that records every event as readable text, and a fixture
// that owns the application handler.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kivo/gui/MainWindowEventInterface.h"
#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/win32/Win32MainWindow.h"
#include "tests/gui/contract/EventRecorder.h"

struct CapturedMessageBox {
  std::string text;
  std::string caption;
  UINT flags;

  bool operator==(const CapturedMessageBox &) const = default;
};
void PrintTo(const CapturedMessageBox &box, std::ostream *out);

CapturedMessageBox CreationFailure(const char *text);
CapturedMessageBox ShutdownFailure(const char *text);

// The window of a widget, and the Win32 object behind a main window.
HWND WindowOf(WidgetHandle widget);
CWin32MainWindow &Win32(CMainWindowInterface &window);
HWND WindowOf(CMainWindowInterface &window);

bool IsClassRegistered(const char *name);
// The WS_VISIBLE bit of the window itself, whatever its parents show.
bool HasVisibleStyle(HWND window);

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Fails the test when a message box was shown that the test did not take.
  void TearDown() override;

  std::unique_ptr<CMainWindowInterface> MakeWindow(int x = 40, int y = 50, int width = 320, int height = 240,
                                                   const char *title = "Test Window");
  // Runs the pump until the queue is empty or the quit request came; returns
  // whether it came.
  bool Pump();
  std::vector<CapturedMessageBox> TakeMessageBoxes();

  std::unique_ptr<CApplicationHandlerInterface> handler;
};

// Records the size that the first window created on this thread while it
// lives was asked for (a control may create windows of its own after that).
class CreationSizeRecorder {
 public:
  CreationSizeRecorder();
  ~CreationSizeRecorder();
  // 0, 0 when no window was created.
  SIZE FirstRequested() const;

 private:
  HHOOK hook;
};

// A focused window of its own that takes keyboard input and swallows it, so
// that keys pressed through the input queue reach no other window (an Alt
// press and release would open a window's system menu, a modal loop).
class KeyInputSink {
 public:
  KeyInputSink();
  // Delivers and swallows what arrived, then goes.
  ~KeyInputSink();

 private:
  HWND window;
};

// Vetoes the creation of every window on this thread while it lives.
class WindowCreationBlocker {
 public:
  WindowCreationBlocker();
  ~WindowCreationBlocker();

 private:
  HHOOK hook;
};
