// The frame of the Win32 main window: class registration, the window
// rectangle, the process-wide window counters, destruction and the window
// procedure that ties every window of a main window's family to its object.

#include "kivo/gui/win32/Win32MainWindow.h"

#include "kivo/gui/win32/Win32MessageBox.h"

using namespace kivo::detail;

namespace {

// Main windows that got past class registration, and those of them that have
// received a close request. One thread touches them, so no lock.
int windowCount = 0;
int closedWindowCount = 0;

constexpr char kMainWindowClass[] = "MainWindow";
constexpr char kImageWindowClass[] = "ImageWindow";

constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFrameExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

bool RegisterWindowClass(const char *name, UINT style, HBRUSH background, HINSTANCE module) {
  WNDCLASSA windowClass = {};
  windowClass.style = style;
  windowClass.lpfnWndProc = CWin32MainWindow::WindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 8;  // intended: 8 bytes that nothing uses; the object sits in the user data
  windowClass.hInstance = module;
  windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass) != 0;
}

}  // namespace

CWin32MainWindow::CWin32MainWindow(int x, int y, int width, int height, const char *title) {
  moduleHandle = GetModuleHandleA(nullptr);
  if (windowCount == 0 && !RegisterWindowClasses()) return;
  ++windowCount;
  countedInWindowCount = true;
  CreateFrameWindow(x, y, width, height, title);
}

bool CWin32MainWindow::RegisterWindowClasses() {
  if (!RegisterWindowClass(kMainWindowClass, CS_HREDRAW | CS_VREDRAW, GetSysColorBrush(COLOR_BTNFACE), moduleHandle)) {
    ShowCreationFailure("Failed To Register The MainWindow Class.");
    return false;
  }
  // Image and OpenGL windows need a device context of their own, and erase
  // nothing: the picture covers what they show.
  if (!RegisterWindowClass(kImageWindowClass, CS_OWNDC | CS_HREDRAW | CS_VREDRAW, nullptr, moduleHandle)) {
    leftMainWindowClassRegistered = true;
    ShowCreationFailure("Failed To Register The Image Window Class.");
    return false;
  }
  return true;
}

// The client area is width by height at x, y, unless the frame would then
// begin above or left of the screen origin: the window is moved down or right
// just enough, keeping the client area's size.
void CWin32MainWindow::CreateFrameWindow(int x, int y, int width, int height, const char *title) {
  RECT rectangle = {x, y, x + width, y + height};
  AdjustWindowRectEx(&rectangle, kFrameStyle, FALSE, kFrameExStyle);
  if (rectangle.top < 0) {
    rectangle.bottom -= rectangle.top;
    rectangle.top = 0;
  }
  if (rectangle.left < 0) {
    rectangle.right -= rectangle.left;
    rectangle.left = 0;
  }
  windowHandle =
      CreateWindowExA(kFrameExStyle, kMainWindowClass, title, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | kFrameStyle,
                      rectangle.left, rectangle.top, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top,
                      nullptr, nullptr, moduleHandle, this);
  if (windowHandle == nullptr) {
    ShowCreationFailure("Couldn't create window.");
    return;
  }
  SetForegroundWindow(windowHandle);
  SetFocus(windowHandle);
}

CWin32MainWindow::~CWin32MainWindow() {
  DestroyWidgets();
  if (windowHandle != nullptr && !DestroyWindow(windowHandle)) ShowShutdownFailure("Could Not Release hWnd.");
  if (countedInWindowCount) {
    ReleaseWindowCount();
  } else if (leftMainWindowClassRegistered && !UnregisterClassA(kMainWindowClass, moduleHandle)) {
    ShowShutdownFailure("Could Not Unregister Class.");
  }
}

// The last added first: a widget's children were added after it.
void CWin32MainWindow::DestroyWidgets() {
  while (!widgets.empty()) {
    CWin32Widget &widget = *widgets.back();
    if (widget.kind == eImageWindow)
      ReleaseImageWindow(static_cast<CWin32ImageWindow &>(widget));
    else if (widget.kind == eOpenGLWindow)
      ReleaseOpenGLWindow(static_cast<CWin32OpenGLWindow &>(widget));
    if (widget.windowHandle != nullptr && !DestroyWindow(widget.windowHandle))
      ShowShutdownFailure("Could Not Release hWnd.");
    widgets.pop_back();
  }
}

// Only a window that was counted is taken off the counters; the classes go
// with the last counted window, and a later main window registers them again.
void CWin32MainWindow::ReleaseWindowCount() {
  --windowCount;
  if (closed) --closedWindowCount;
  if (windowCount != 0) return;
  if (!UnregisterClassA(kMainWindowClass, moduleHandle)) ShowShutdownFailure("Could Not Unregister Class.");
  if (!UnregisterClassA(kImageWindowClass, moduleHandle)) ShowShutdownFailure("Could Not Unregister Class.");
}

int CWin32MainWindow::WindowCount() { return windowCount; }

int CWin32MainWindow::ClosedWindowCount() { return closedWindowCount; }

void CWin32MainWindow::SetEventCallback(CMainWindowEventInterface *callback) { eventCallback = callback; }

// Closing hides the window while another main window is still open, and
// otherwise asks the application to end; the window is never destroyed here.
// A window is counted as closed once, however often it is asked to close, so
// that the count stays the number of closed windows that destruction takes
// off again.
void CWin32MainWindow::HandleCloseRequest() {
  if (!closed) {
    closed = true;
    ++closedWindowCount;
  }
  if (closedWindowCount < windowCount)
    ShowWindow(windowHandle, SW_HIDE);
  else
    PostQuitMessage(0);
}

LRESULT CALLBACK CWin32MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto *creation = reinterpret_cast<const CREATESTRUCTA *>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    return 0;
  }
  // Messages that come before WM_CREATE find no object yet.
  auto *mainWindow = reinterpret_cast<CWin32MainWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (mainWindow == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return mainWindow->HandleMessage(window, message, wParam, lParam);
}

CWin32Widget *CWin32MainWindow::FindWidgetByWindow(HWND window) const {
  for (const auto &widget : widgets)
    if (widget->windowHandle == window) return widget.get();
  return nullptr;
}

HWND CWin32MainWindow::ParentWindowOf(WidgetHandle parent) const {
  return parent != nullptr ? FromHandle(parent)->windowHandle : windowHandle;
}

WidgetHandle CWin32MainWindow::Append(std::unique_ptr<CWin32Widget> widget) {
  widget->index = static_cast<std::int32_t>(widgets.size());
  widgets.push_back(std::move(widget));
  return ToHandle(widgets.back().get());
}
