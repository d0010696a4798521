// Turns the messages of a main window's family into event callbacks: control
// notifications arrive at the parent as WM_COMMAND and WM_NOTIFY, keys and the
// mouse at the image and OpenGL windows themselves.

#include <windows.h>
#include <commctrl.h>

#include "kivo/gui/win32/Win32MainWindow.h"

using namespace kivo::detail;

namespace {

bool IsDrawnWindow(const CWin32Widget *widget) {
  return widget != nullptr && (widget->kind == eImageWindow || widget->kind == eOpenGLWindow);
}

// The one character the key produces with the thread's keyboard state, or 0
// for none, two, or a dead key.
char TranslateKey(WPARAM virtualKey) {
  BYTE keyState[256] = {};
  WORD output = 0;
  GetKeyboardState(keyState);
  const UINT key = static_cast<UINT>(virtualKey);
  if (ToAscii(key, MapVirtualKeyA(key, MAPVK_VK_TO_VSC), keyState, &output, 0) != 1) return 0;
  return static_cast<char>(LOBYTE(output));
}

// Mouse positions are signed 16-bit client coordinates: a captured pointer
// left or above the window gives negative ones.
int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

}  // namespace

LRESULT CWin32MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWin32Widget *target = FindWidgetByWindow(window);
  switch (message) {
    case WM_ACTIVATE:
      // Activation leaves the keyboard focus where it is.
      return 0;
    case WM_CLOSE:
      HandleCloseRequest();
      return 0;
    case WM_PAINT:
      if (target != nullptr && target->kind == eImageWindow) {
        auto &imageWindow = static_cast<CWin32ImageWindow &>(*target);
        if (imageWindow.dibSection != nullptr) {
          PaintImageWindow(imageWindow);
          return 0;
        }
      }
      break;
    case WM_NOTIFY:
      if (HandleNotify(wParam, lParam)) return 0;
      break;
    case WM_COMMAND:
      if (HandleCommand(wParam)) return 0;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (IsDrawnWindow(target)) HandleKey(*target, message, wParam);
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (IsDrawnWindow(target)) HandleMouse(window, *target, message, lParam);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Control identifiers are index + 1; image and OpenGL windows have none, so
// their positions map to no control.
CWin32Widget *CWin32MainWindow::ControlByIdentifier(int identifier) const {
  if (identifier < 1 || identifier > static_cast<int>(widgets.size())) return nullptr;
  return widgets[identifier - 1].get();
}

bool CWin32MainWindow::HandleCommand(WPARAM wParam) {
  const int identifier = LOWORD(wParam);
  const int code = HIWORD(wParam);
  CWin32Widget *widget = ControlByIdentifier(identifier);
  if (widget == nullptr) return false;
  switch (widget->kind) {
    case eButton:
      if (eventCallback != nullptr) eventCallback->ButtonPushed(ToHandle(widget));
      return true;
    case eCheckBox:
      if (eventCallback != nullptr) {
        const int checked = IsDlgButtonChecked(windowHandle, identifier) != BST_UNCHECKED ? 1 : 0;
        eventCallback->ValueChanged(ToHandle(widget), checked);
      }
      return true;
    case eTextEdit:
      if (code != EN_CHANGE) return false;
      if (eventCallback != nullptr) eventCallback->ValueChanged(ToHandle(widget), -1);
      return true;
    case eComboBox:
      if (code != CBN_SELCHANGE) return false;
      if (eventCallback != nullptr) {
        const int selection = static_cast<int>(SendMessageA(widget->windowHandle, CB_GETCURSEL, 0, 0));
        eventCallback->ValueChanged(ToHandle(widget), selection);
      }
      return true;
    default:
      return false;
  }
}

// A trackbar asks its parent before each paint; the answer 0 lets it draw
// itself, and the moment is used to report its position.
bool CWin32MainWindow::HandleNotify(WPARAM wParam, LPARAM lParam) {
  CWin32Widget *widget = ControlByIdentifier(static_cast<int>(wParam));
  if (widget == nullptr || widget->kind != eTrackbar) return false;
  if (eventCallback != nullptr && reinterpret_cast<const NMHDR *>(lParam)->code == NM_CUSTOMDRAW) {
    const int position = static_cast<int>(SendMessageA(widget->windowHandle, TBM_GETPOS, 0, 0));
    eventCallback->ValueChanged(ToHandle(widget), position);
  }
  return true;
}

void CWin32MainWindow::HandleKey(CWin32Widget &target, UINT message, WPARAM virtualKey) {
  if (eventCallback == nullptr) return;
  const char key = TranslateKey(virtualKey);
  if (message == WM_KEYDOWN)
    eventCallback->KeyDown(ToHandle(&target), key);
  else
    eventCallback->KeyUp(ToHandle(&target), key);
}

// A press gives the window the keyboard focus, so that the keys that follow
// are reported for it. The selection of an image window sees each left-button
// and move event before the callback does.
void CWin32MainWindow::HandleMouse(HWND window, CWin32Widget &target, UINT message, LPARAM lParam) {
  const int x = MouseX(lParam);
  const int y = MouseY(lParam);
  const WidgetHandle handle = ToHandle(&target);
  auto *imageWindow = target.kind == eImageWindow ? static_cast<CWin32ImageWindow *>(&target) : nullptr;
  switch (message) {
    case WM_MOUSEMOVE:
      if (imageWindow != nullptr) UpdateSelection(*imageWindow, x, y);
      if (eventCallback != nullptr) eventCallback->MouseMove(handle, x, y);
      break;
    case WM_LBUTTONDOWN:
      if (imageWindow != nullptr) StartSelection(*imageWindow, x, y);
      if (eventCallback != nullptr) eventCallback->MouseDown(handle, 0, x, y);
      SetFocus(window);
      break;
    case WM_RBUTTONDOWN:
      if (eventCallback != nullptr) eventCallback->MouseDown(handle, 1, x, y);
      SetFocus(window);
      break;
    case WM_MBUTTONDOWN:
      if (eventCallback != nullptr) eventCallback->MouseDown(handle, 2, x, y);
      SetFocus(window);
      break;
    case WM_LBUTTONUP:
      if (imageWindow != nullptr) EndSelection(*imageWindow);
      if (eventCallback != nullptr) eventCallback->MouseUp(handle, 0, x, y);
      break;
    case WM_RBUTTONUP:
      if (eventCallback != nullptr) eventCallback->MouseUp(handle, 1, x, y);
      break;
    case WM_MBUTTONUP:
      if (eventCallback != nullptr) eventCallback->MouseUp(handle, 2, x, y);
      break;
    default:
      break;
  }
}
