/*
 * Turns message boxes and window creation into data that the window tests can compare, and keeps
 * stray keys away from their windows. The message sink and the hook procedures are plain functions
 * without a context argument, so what they catch lands in variables of this file, which the
 * fixture or the recorder resets at its start. The hook objects install their hook for the current
 * thread on construction and remove it on destruction, so their scope bounds the effect.
 */
#include "tests/gui/win32/Win32TestSupport.h"

#include <ostream>
#include <utility>

#include "kivo/gui/win32/Win32MessageBox.h"

using namespace kivo::detail;

namespace {

std::vector<CapturedMessageBox> capturedBoxes;

void CaptureMessageBox(const char *text, const char *caption, UINT flags) {
  capturedBoxes.push_back({text, caption, flags});
}

LRESULT CALLBACK VetoCreation(int code, WPARAM wParam, LPARAM lParam) {
  // A nonzero result for HCBT_CREATEWND makes Windows abandon the creation, so CreateWindowEx
  // returns null; other codes pass down the hook chain.
  if (code == HCBT_CREATEWND) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

SIZE requestedSize = {0, 0};
bool sizeRecorded = false;

LRESULT CALLBACK RecordCreationSize(int code, WPARAM wParam, LPARAM lParam) {
  // The flag, not the size, marks the first creation, because 0 x 0 is itself a size that can be
  // asked for.
  if (code == HCBT_CREATEWND && !sizeRecorded) {
    sizeRecorded = true;
    const CREATESTRUCTA &creation = *reinterpret_cast<CBT_CREATEWNDA *>(lParam)->lpcs;
    requestedSize = {creation.cx, creation.cy};
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK SwallowKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The range includes WM_SYSKEYDOWN and WM_SYSKEYUP, which DefWindowProc would turn into menu
  // activation.
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr char kKeySinkClass[] = "KivoTestKeySink";

}  // namespace

void PrintTo(const CapturedMessageBox &box, std::ostream *out) {
  *out << "{\"" << box.text << "\", \"" << box.caption << "\", 0x" << std::hex << box.flags << std::dec << "}";
}

CapturedMessageBox CreationFailure(const char *text) { return {text, "ERROR", MB_OK | MB_ICONWARNING}; }

CapturedMessageBox ShutdownFailure(const char *text) { return {text, "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION}; }

HWND WindowOf(WidgetHandle widget) { return FromHandle(widget)->windowHandle; }

CWin32MainWindow &Win32(CMainWindowInterface &window) { return dynamic_cast<CWin32MainWindow &>(window); }

HWND WindowOf(CMainWindowInterface &window) { return Win32(window).WindowHandle(); }

bool IsClassRegistered(const char *name) {
  WNDCLASSA windowClass;
  return GetClassInfoA(GetModuleHandleA(nullptr), name, &windowClass) != 0;
}

bool HasVisibleStyle(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void Win32WindowTest::SetUp() {
  capturedBoxes.clear();
  SetMessageBoxSink(CaptureMessageBox);
  handler.reset(CreateApplicationHandler(0, nullptr));
}

void Win32WindowTest::TearDown() {
  // The handler goes while the sink is still set, so boxes shown during its destruction are
  // captured and compared below.
  handler.reset();
  SetMessageBoxSink(nullptr);
  EXPECT_EQ(capturedBoxes, std::vector<CapturedMessageBox>{}) << "message boxes the test did not expect";
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 0) << "a main window outlived its test";
}

std::unique_ptr<CMainWindowInterface> Win32WindowTest::MakeWindow(int x, int y, int width, int height,
                                                                  const char *title) {
  return std::unique_ptr<CMainWindowInterface>(CreateMainWindow(x, y, width, height, title));
}

bool Win32WindowTest::Pump() { return handler->ProcessEventsAndGetExit(); }

// Leaves the list empty, so boxes taken here no longer fail the check in TearDown.
std::vector<CapturedMessageBox> Win32WindowTest::TakeMessageBoxes() { return std::exchange(capturedBoxes, {}); }

WindowCreationBlocker::WindowCreationBlocker()
    : hook(SetWindowsHookExA(WH_CBT, VetoCreation, nullptr, GetCurrentThreadId())) {}

WindowCreationBlocker::~WindowCreationBlocker() { UnhookWindowsHookEx(hook); }

CreationSizeRecorder::CreationSizeRecorder()
    : hook(SetWindowsHookExA(WH_CBT, RecordCreationSize, nullptr, GetCurrentThreadId())) {
  requestedSize = {0, 0};
  sizeRecorded = false;
}

CreationSizeRecorder::~CreationSizeRecorder() { UnhookWindowsHookEx(hook); }

SIZE CreationSizeRecorder::FirstRequested() const { return requestedSize; }

KeyInputSink::KeyInputSink() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = SwallowKeys;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kKeySinkClass;
  RegisterClassA(&windowClass);
  window = CreateWindowExA(WS_EX_TOOLWINDOW, kKeySinkClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(window);
  SetFocus(window);
}

KeyInputSink::~KeyInputSink() {
  // Queued keys are dispatched while the window still exists to swallow them; the class can be
  // unregistered only once its last window is destroyed.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  DestroyWindow(window);
  UnregisterClassA(kKeySinkClass, GetModuleHandleA(nullptr));
}
