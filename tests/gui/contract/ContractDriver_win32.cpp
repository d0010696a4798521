// The contract tests' driver for the Win32 window system: input through the
// system's input queue (SendInput), the screen read through the screen's
// device context, and the close request made as the system menu makes it.

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <ostream>
#include <utility>

#include "kivo/gui/win32/Win32MainWindow.h"
#include "kivo/gui/win32/Win32MessageBox.h"
#include "tests/gui/contract/ContractDriver.h"

using namespace kivo::detail;

namespace contract {
namespace {

// Filled by Capture and emptied by TakeFailures, so a failure stays here until someone takes it.
std::vector<Failure> failures;

void Capture(const char *text, const char *caption, UINT /*flags*/) { failures.push_back({text, caption}); }

// A window of another class makes the reference cast throw std::bad_cast.
HWND MainWindowOf(CMainWindowInterface &window) { return dynamic_cast<CWin32MainWindow &>(window).WindowHandle(); }

// A RECT's right and bottom lie one past the last pixel, so the plain differences are the width
// and height.
ScreenRect RectOf(const RECT &rectangle) {
  return {rectangle.left, rectangle.top, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

// No movement flag is set, so the button acts wherever the pointer is; MovePointer has to come
// first.
void SendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// Any number other than 0 and 1 is taken as the middle button.
DWORD ButtonFlag(int button, bool down) {
  switch (button) {
    case 0:
      return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    case 1:
      return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    default:
      return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
  }
}

// The virtual key codes of letters and digits equal their upper-case ASCII characters. 'A'
// therefore names the key, not a capital letter; Shift is a key of its own.
WORD VirtualKey(Key key) {
  switch (key) {
    case Key::eA:
      return 'A';
    case Key::eDigit1:
      return '1';
    case Key::eSpace:
      return VK_SPACE;
    case Key::eLeft:
      return VK_LEFT;
    case Key::eDown:
      return VK_DOWN;
    case Key::eReturn:
      return VK_RETURN;
    case Key::eTab:
      return VK_TAB;
    case Key::eShift:
      return VK_SHIFT;
    case Key::eControl:
      return VK_CONTROL;
    case Key::eAlt:
      return VK_MENU;
  }
  return 0;
}

void SendKey(Key key, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = VirtualKey(key);
  // The scan code is filled in as a real keyboard would do it, for receivers that read it from the
  // message.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(input.ki.wVk, MAPVK_VK_TO_VSC));
  // The arrow keys share their scan codes with the numeric keypad; the extended flag marks them as
  // the separate arrow keys.
  input.ki.dwFlags =
      (down ? 0 : KEYEVENTF_KEYUP) | (key == Key::eLeft || key == Key::eDown ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof input);
}

}  // namespace

// Must stay in the namespace of Failure, where GoogleTest looks it up to print a mismatch.
void PrintTo(const Failure &failure, std::ostream *out) {
  *out << "{\"" << failure.text << "\", \"" << failure.caption << "\"}";
}

void CaptureFailures() { SetMessageBoxSink(Capture); }

// Moves the list out and leaves an empty one, so no failure is handed out twice.
std::vector<Failure> TakeFailures() { return std::exchange(failures, {}); }

// A widget's whole window, border included; the main window's client area.
ScreenRect ClientRectOnScreen(CMainWindowInterface &window, WidgetHandle widget) {
  RECT rectangle;
  if (widget != nullptr) {
    GetWindowRect(FromHandle(widget)->windowHandle, &rectangle);
    return RectOf(rectangle);
  }
  HWND main = MainWindowOf(window);
  // The client rectangle starts at 0, 0, so it has to be mapped to the screen. Mapping it as two
  // points moves both corners: a 320 by 240 area at 44, 73 becomes 44, 73, 364, 313.
  GetClientRect(main, &rectangle);
  MapWindowPoints(main, nullptr, reinterpret_cast<POINT *>(&rectangle), 2);
  return RectOf(rectangle);
}

ScreenRect TrackbarThumbOnScreen(CMainWindowInterface & /*window*/, WidgetHandle trackbar) {
  HWND control = FromHandle(trackbar)->windowHandle;
  RECT thumb = {};
  // The control fills in the rectangle before SendMessage returns, in its own client coordinates,
  // hence the mapping that follows.
  SendMessageA(control, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT *>(&thumb), 2);
  return RectOf(thumb);
}

// This reads the visible style of the window and its parents; a window covered by others still
// counts as shown.
bool IsOnScreen(CMainWindowInterface &window) { return IsWindowVisible(MainWindowOf(window)) != FALSE; }

// SetCursorPos takes plain screen pixels, whereas absolute moves through SendInput would have to
// be scaled to the range 0 to 65535.
void MovePointer(int x, int y) { SetCursorPos(x, y); }

void PressButton(int button) { SendMouse(ButtonFlag(button, true)); }

void ReleaseButton(int button) { SendMouse(ButtonFlag(button, false)); }

void PressKey(Key key) { SendKey(key, true); }

void ReleaseKey(Key key) { SendKey(key, false); }

// Posted rather than sent, so the call returns at once and the window handles the request when its
// messages are pumped.
void RequestClose(CMainWindowInterface &window) { PostMessageA(MainWindowOf(window), WM_SYSCOMMAND, SC_CLOSE, 0); }

// The drop's memory as the shell makes it: a DROPFILES header, then the
// names, each ending in a zero, and one more zero; the receiver frees it.
bool DropFile(CMainWindowInterface &window, const std::string &path, std::string &reason) {
  // The two extra bytes are the zero ending the name and the one ending the list: a path of 10
  // bytes takes the header plus 12. GMEM_ZEROINIT already sets both.
  const size_t size = sizeof(DROPFILES) + path.size() + 2;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto *drop = memory != nullptr ? static_cast<DROPFILES *>(GlobalLock(memory)) : nullptr;
  if (drop == nullptr) {
    reason = "GlobalAlloc failed";
    return false;
  }
  // The offset of the names from the start of the block. The fWide field stays zero, which marks
  // the names as single-byte text.
  drop->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char *>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
  GlobalUnlock(memory);
  // A successful post hands the memory to the receiver. After a failed one nobody else will free
  // it, so it is freed here.
  if (!PostMessageA(MainWindowOf(window), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0)) {
    GlobalFree(memory);
    reason = "PostMessage failed";
    return false;
  }
  return true;
}

// Copies the screen area into a bitmap whose memory can be read directly, then reorders the bytes.
// The result is empty when the bitmap cannot be made.
std::vector<unsigned char> ReadScreen(const ScreenRect &rectangle) {
  std::vector<unsigned char> rgb;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = rectangle.width;
  info.bmiHeader.biHeight = -rectangle.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel the rows need no padding, so pixel i starts at byte 4 * i across the
  // whole picture.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, rectangle.width, rectangle.height, screen, rectangle.x, rectangle.y, SRCCOPY);
    // GDI may batch its drawing calls; the copy must be finished before the bitmap's memory is
    // read.
    GdiFlush();
    const auto *pixels = static_cast<const unsigned char *>(bits);
    // The bytes of a pixel lie in the order blue, green, red, unused. Pixel 2 is therefore read
    // from bytes 10, 9 and 8.
    for (int i = 0; i < rectangle.width * rectangle.height; ++i)
      rgb.insert(rgb.end(), {pixels[4 * i + 2], pixels[4 * i + 1], pixels[4 * i]});
    // A bitmap cannot be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rgb;
}

// Wine on Xvfb shows a child window's OpenGL front buffer nowhere: the X
// screen and every device context read it as black.
bool PresentedOpenGLIsReadable(std::string &reason) {
  reason = "Wine on Xvfb does not show what a child window's OpenGL context presents";
  return false;
}

}  // namespace contract
