// The standard controls of a main window, built on the system's control
// classes, and the operations that read and write them.

#include <windows.h>
#include <commctrl.h>

#include "kivo/gui/win32/Win32MainWindow.h"
#include "kivo/gui/win32/Win32MessageBox.h"

using namespace kivo::detail;

namespace {

bool HasText(const CWin32Widget *widget) {
  return widget != nullptr &&
         (widget->kind == eButton || widget->kind == eLabel || widget->kind == eCheckBox || widget->kind == eTextEdit);
}

// Control identifiers are index + 1, and the dialog-item functions find a
// check box by its identifier among the main window's own children.
int IdentifierOf(const CWin32Widget &widget) { return widget.index + 1; }

// An index outside the list selects nothing, as documented for CB_SETCURSEL
// (Wine would keep the old selection).
void SelectComboItem(HWND combo, int index) {
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  SendMessageA(combo, CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

}  // namespace

HWND CWin32MainWindow::CreateControl(const char *className, const char *text, DWORD style, DWORD exStyle, int x, int y,
                                     int width, int height, WidgetHandle parent, const char *failureText) {
  const auto identifier = static_cast<INT_PTR>(widgets.size() + 1);
  HWND control = CreateWindowExA(exStyle, className, text, style, x, y, width, height, ParentWindowOf(parent),
                                 reinterpret_cast<HMENU>(identifier), moduleHandle, this);
  if (control == nullptr) ShowCreationFailure(failureText);
  return control;
}

WidgetHandle CWin32MainWindow::AppendControl(WidgetKind kind, HWND control) {
  SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  auto widget = std::make_unique<CWin32Widget>(kind);
  widget->windowHandle = control;
  return Append(std::move(widget));
}

WidgetHandle CWin32MainWindow::AddButton(int x, int y, int width, int height, const char *caption,
                                         WidgetHandle parent) {
  HWND control = CreateControl("button", caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, x, y, width, height,
                               parent, "Couldn't create button.");
  return control != nullptr ? AppendControl(eButton, control) : nullptr;
}

WidgetHandle CWin32MainWindow::AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) {
  HWND control = CreateControl("STATIC", text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, x, y, width, height, parent,
                               "Couldn't create label.");
  return control != nullptr ? AppendControl(eLabel, control) : nullptr;
}

WidgetHandle CWin32MainWindow::AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                                           WidgetHandle parent) {
  HWND control = CreateControl("button", caption, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, x, y, width, height,
                               parent, "Couldn't create check box.");
  if (control == nullptr) return nullptr;
  WidgetHandle handle = AppendControl(eCheckBox, control);
  CheckDlgButton(windowHandle, IdentifierOf(*FromHandle(handle)), checked ? BST_CHECKED : BST_UNCHECKED);
  return handle;
}

WidgetHandle CWin32MainWindow::AddTextEdit(int x, int y, int width, int height, const char *text, WidgetHandle parent) {
  HWND control = CreateControl("Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER, WS_EX_STATICEDGE, x, y, width, height,
                               parent, "Couldn't create text edit.");
  return control != nullptr ? AppendControl(eTextEdit, control) : nullptr;
}

// The trackbar carries its range as two 16-bit halves of one parameter, so
// minimum and maximum are cut to their low 16 bits.
WidgetHandle CWin32MainWindow::AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step,
                                           int position, WidgetHandle parent) {
  // Intended: a trackbar that cannot be made reports the text edit's message.
  HWND control = CreateControl("msctls_trackbar32", "Trackbar", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, 0, x, y, width,
                               height, parent, "Couldn't create text edit.");
  if (control == nullptr) return nullptr;
  SendMessageA(control, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
  SendMessageA(control, TBM_SETPAGESIZE, 0, step);
  SendMessageA(control, TBM_SETTICFREQ, step, 0);
  SendMessageA(control, TBM_SETPOS, TRUE, position);
  return AppendControl(eTrackbar, control);
}

// A drop-down list is created as high as it is when dropped down: twice its
// width. The height argument is not used.
WidgetHandle CWin32MainWindow::AddComboBox(int x, int y, int width, int /*height*/, int itemCount,
                                           const char *const *items, int selectedIndex, WidgetHandle parent) {
  // Intended: a combo box that cannot be made reports the text edit's message.
  HWND control = CreateControl("combobox", "ComboBox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, x, y,
                               width, 2 * width, parent, "Couldn't create text edit.");
  if (control == nullptr) return nullptr;
  for (int item = 0; item < itemCount; ++item)
    SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[item]));
  SelectComboItem(control, selectedIndex);
  return AppendControl(eComboBox, control);
}

bool CWin32MainWindow::GetText(WidgetHandle widget, char *buffer, int bufferSize) {
  if (!HasText(FromHandle(widget))) return false;
  GetWindowTextA(FromHandle(widget)->windowHandle, buffer, bufferSize);
  return true;
}

// An edit control reports the new text (EN_CHANGE) at once, from inside
// SetWindowTextA; callbacks come only from the pump, so that report reaches
// no callback.
bool CWin32MainWindow::SetText(WidgetHandle widget, const char *text) {
  if (!HasText(FromHandle(widget))) return false;
  CMainWindowEventInterface *callback = eventCallback;
  eventCallback = nullptr;
  SetWindowTextA(FromHandle(widget)->windowHandle, text);
  eventCallback = callback;
  return true;
}

bool CWin32MainWindow::GetValue(WidgetHandle widget, int &value) {
  const CWin32Widget *record = FromHandle(widget);
  if (record == nullptr) return false;
  switch (record->kind) {
    case eCheckBox:
      value = IsDlgButtonChecked(windowHandle, IdentifierOf(*record)) != BST_UNCHECKED ? 1 : 0;
      return true;
    case eTrackbar:
      value = static_cast<int>(SendMessageA(record->windowHandle, TBM_GETPOS, 0, 0));
      return true;
    case eComboBox:
      value = static_cast<int>(SendMessageA(record->windowHandle, CB_GETCURSEL, 0, 0));
      return true;
    default:
      return false;
  }
}

bool CWin32MainWindow::SetValue(WidgetHandle widget, int value) {
  const CWin32Widget *record = FromHandle(widget);
  if (record == nullptr) return false;
  switch (record->kind) {
    case eCheckBox:
      CheckDlgButton(windowHandle, IdentifierOf(*record), value != 0 ? BST_CHECKED : BST_UNCHECKED);
      return true;
    case eTrackbar:
      SendMessageA(record->windowHandle, TBM_SETPOS, TRUE, value);
      return true;
    case eComboBox:
      SelectComboItem(record->windowHandle, value);
      return true;
    default:
      return false;
  }
}

// A main window whose creation failed has no window to show; a null window
// would address the whole desktop.
void CWin32MainWindow::Show(WidgetHandle widget) {
  HWND window = widget != nullptr ? FromHandle(widget)->windowHandle : windowHandle;
  if (window == nullptr) return;
  ShowWindow(window, SW_SHOW);
  InvalidateRect(window, nullptr, FALSE);
}

// Hiding is not a close request: the window counters stay as they are.
void CWin32MainWindow::Hide(WidgetHandle widget) {
  HWND window = widget != nullptr ? FromHandle(widget)->windowHandle : windowHandle;
  if (window == nullptr) return;
  ShowWindow(window, SW_HIDE);
}

int CWin32MainWindow::GetModifierKeyState() {
  const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
  const bool control = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  return (shift ? 1 : 0) | (control ? 2 : 0) | (alt ? 4 : 0);
}
