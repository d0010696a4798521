// The workbench extension, Win32 edition: MsgWaitForMultipleObjectsEx for
// the blocking wait, a message hook of the thread that sees key presses (and
// Tab along the tab order) and dropped files before the window does, the
// common file dialogs and the work area of SystemParametersInfo.

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "kivo/gui/TabOrder.h"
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
    DragAcceptFiles(topLevel, TRUE);
  }

  ~CWin32WorkbenchWindow() override {
    DragAcceptFiles(topLevel, FALSE);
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
  void SetTabOrder(const std::vector<WidgetHandle> &widgets) override { tabOrder = widgets; }

 private:
  // A key press or drop taken here becomes WM_NULL, so that the control with
  // the focus or the window does not act on it as well.
  static LRESULT CALLBACK OnMessage(int code, WPARAM removal, LPARAM data) {
    CWin32WorkbenchWindow *self = hookedWindow;
    if (code == HC_ACTION && removal == PM_REMOVE && self != nullptr) {
      MSG &message = *reinterpret_cast<MSG *>(data);
      if (self->Owns(message.hwnd) && self->Takes(message)) message.message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removal, data);
  }

  bool Takes(const MSG &message) {
    if (message.message == WM_DROPFILES) {
      TakeDrop(reinterpret_cast<HDROP>(message.wParam));
      return true;
    }
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (message.wParam == VK_TAB && !tabOrder.empty()) {
      MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
      return true;
    }
    const int key = KeyOf(message.wParam);
    return key != 0 && callback != nullptr && callback->WorkbenchKeyPressed(key, HeldModifiers());
  }

  // The first file of the drop; the drop's memory is freed either way.
  void TakeDrop(HDROP drop) {
    std::vector<char> path(MAX_PATH * 4, '\0');
    const bool named = DragQueryFileA(drop, 0, path.data(), static_cast<UINT>(path.size())) > 0;
    DragFinish(drop);
    if (named && callback != nullptr) callback->FileDropped(path.data());
  }

  // The focus may sit in a child of a widget's window.
  int FocusedIndex() const {
    HWND focus = GetFocus();
    for (size_t i = 0; focus != nullptr && i < tabOrder.size(); ++i) {
      HWND widget = FromHandle(tabOrder[i])->windowHandle;
      if (focus == widget || IsChild(widget, focus)) return static_cast<int>(i);
    }
    return -1;
  }

  void MoveFocus(bool forward) {
    const int next =
        kivo::detail::NextInTabOrder(static_cast<int>(tabOrder.size()), FocusedIndex(), forward, [&](int i) {
          HWND widget = FromHandle(tabOrder[static_cast<size_t>(i)])->windowHandle;
          return IsWindowVisible(widget) && IsWindowEnabled(widget);
        });
    if (next >= 0) SetFocus(FromHandle(tabOrder[static_cast<size_t>(next)])->windowHandle);
  }

  bool Owns(HWND window) const { return window == topLevel || IsChild(topLevel, window); }

  HWND topLevel;
  DWORD threadId;
  HHOOK hook = nullptr;
  CWorkbenchEventInterface *callback = nullptr;
  std::vector<WidgetHandle> tabOrder;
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
