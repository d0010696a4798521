// The workbench extension, Win32 edition: MsgWaitForMultipleObjectsEx for
// the blocking wait, a message hook of the thread that sees key presses
// before the focused control does, the common file dialogs and the work area
// of SystemParametersInfo. Dropped files are not taken here.

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "kivo/gui/WorkbenchWindowInterface.h"
#include "kivo/gui/win32/Win32Widgets.h"

using kivo::detail::FromHandle;

namespace {

int HeldModifiers() {
  return ((GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0) | ((GetKeyState(VK_CONTROL) & 0x8000) ? 2 : 0) |
         ((GetKeyState(VK_MENU) & 0x8000) ? 4 : 0);
}

// The key as the extension reports it, or 0 for keys it leaves to the
// focused control.
int KeyOf(WPARAM virtualKey) {
  if (virtualKey == VK_ESCAPE) return eKeyEscape;
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<int>(virtualKey);
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<int>(virtualKey - 'A' + 'a');
  return 0;
}

class CWin32WorkbenchWindow;
// The hook has no context of its own; one extension per thread is served.
CWin32WorkbenchWindow *hookedWindow = nullptr;

class CWin32WorkbenchWindow : public CWorkbenchWindowInterface {
 public:
  explicit CWin32WorkbenchWindow(HWND topLevel) : topLevel(topLevel), threadId(GetCurrentThreadId()) {
    hookedWindow = this;
    hook = SetWindowsHookExA(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId());
  }

  ~CWin32WorkbenchWindow() override {
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    hookedWindow = nullptr;
  }

  void WaitForEvents(int timeoutMilliseconds) override {
    const DWORD timeout = timeoutMilliseconds < 0 ? INFINITE : static_cast<DWORD>(timeoutMilliseconds);
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }

  // A message of no meaning in the window thread's queue ends its wait.
  void Wake() override { PostThreadMessageA(threadId, WM_NULL, 0, 0); }

  bool ChooseFile(FileDialogKind kind, const std::string &suggestedName, std::string &path) override {
    std::vector<char> name(MAX_PATH * 4, '\0');
    if (kind == FileDialogKind::eSave) suggestedName.copy(name.data(), name.size() - 1);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = topLevel;
    dialog.lpstrFilter = "Images\0*.bmp;*.pgm;*.ppm;*.pbm;*.png;*.tif;*.tiff;*.jpg;*.jpeg\0All files\0*.*\0";
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags = OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    dialog.lpstrTitle = kind == FileDialogKind::eSave ? "Save Result" : "Open Image";
    bool chosen;
    if (kind == FileDialogKind::eSave) {
      dialog.Flags |= OFN_OVERWRITEPROMPT;
      chosen = GetSaveFileNameA(&dialog) != 0;
    } else {
      dialog.Flags |= OFN_FILEMUSTEXIST;
      chosen = GetOpenFileNameA(&dialog) != 0;
    }
    if (chosen) path = name.data();
    return chosen;
  }

  void SetWorkbenchCallback(CWorkbenchEventInterface *newCallback) override { callback = newCallback; }

 private:
  // A key press taken by the callback becomes WM_NULL, so that the control
  // with the focus does not act on it as well.
  static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM data) {
    CWin32WorkbenchWindow *self = hookedWindow;
    if (code == HC_ACTION && removal == PM_REMOVE && self != nullptr) {
      MSG &message = *reinterpret_cast<MSG *>(data);
      if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && self->Owns(message.hwnd)) {
        const int key = KeyOf(message.wParam);
        if (key != 0 && self->callback != nullptr && self->callback->WorkbenchKeyPressed(key, HeldModifiers()))
          message.message = WM_NULL;
      }
    }
    return CallNextHookEx(nullptr, code, removal, data);
  }

  bool Owns(HWND window) const { return window == topLevel || IsChild(topLevel, window); }

  HWND topLevel;
  DWORD threadId;
  HHOOK hook = nullptr;
  CWorkbenchEventInterface *callback = nullptr;
};

}  // namespace

ScreenArea GetScreenWorkArea() {
  ScreenArea area;
  RECT rectangle;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rectangle, 0)) {
    area.x = rectangle.left;
    area.y = rectangle.top;
    area.width = rectangle.right - rectangle.left;
    area.height = rectangle.bottom - rectangle.top;
  }
  return area;
}

CWorkbenchWindowInterface *CreateWorkbenchWindow(CMainWindowInterface & /*window*/, WidgetHandle anchor) {
  if (anchor == nullptr || hookedWindow != nullptr) return nullptr;
  HWND topLevel = GetAncestor(FromHandle(anchor)->windowHandle, GA_ROOT);
  if (topLevel == nullptr) return nullptr;
  return new CWin32WorkbenchWindow(topLevel);
}
