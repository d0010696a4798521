#pragma once
// What the contract tests ask of a window system beyond the contracts
// themselves: where a widget is on the screen, real input through the
// window system's own input path, the screen's pixels, the user's close
// request, and the failure reports caught instead of shown. Each window
// system supplies these (ContractDriver_<system>.cpp).

#include <string>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"

namespace contract {

struct ScreenRect {
  int x, y, width, height;
};

struct Failure {
  std::string text;
  std::string caption;
  bool operator==(const Failure &) const = default;
};
void PrintTo(const Failure &failure, std::ostream *out);

// Replaces the window system's failure dialogs with a sink for the rest of
// the program; TakeFailures hands out and forgets what arrived.
void CaptureFailures();
std::vector<Failure> TakeFailures();

// The client area of a widget on the screen, or of the main window itself
// for a null widget.
ScreenRect ClientRectOnScreen(CMainWindowInterface &window, WidgetHandle widget);
// The slider's thumb of a trackbar, on the screen.
ScreenRect TrackbarThumbOnScreen(CMainWindowInterface &window, WidgetHandle trackbar);
// Whether the main window is shown on the screen.
bool IsOnScreen(CMainWindowInterface &window);

// Input as a user gives it; buttons numbered as in the contract (0 left,
// 1 right, 2 middle).
void MovePointer(int x, int y);
void PressButton(int button);
void ReleaseButton(int button);
enum class Key { eA, eDigit1, eSpace, eLeft, eDown, eReturn, eTab, eShift, eControl, eAlt };
void PressKey(Key key);
void ReleaseKey(Key key);

// The close request that a window manager or the window's close box makes.
void RequestClose(CMainWindowInterface &window);
// A file dropped on the main window, as the system's drag and drop delivers
// it; false, with the reason, where no drop can be made up here.
bool DropFile(CMainWindowInterface &window, const std::string &path, std::string &reason);

// The screen's pixels in the rectangle: red, green, blue per pixel, rows top-down.
std::vector<unsigned char> ReadScreen(const ScreenRect &rectangle);
// Whether what an OpenGL window presents can be read back from the screen
// here; when it cannot, the reason.
bool PresentedOpenGLIsReadable(std::string &reason);

}  // namespace contract
