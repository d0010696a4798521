#pragma once
// The Win32 main window: a top-level window of class "MainWindow" with its
// child widgets. Its own image and OpenGL windows (class "ImageWindow") carry
// the object's address in their user data, so every message of the family
// reaches HandleMessage.

#include <windows.h>

#include <memory>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/win32/Win32Widgets.h"

class CWin32MainWindow : public CMainWindowInterface {
 public:
  CWin32MainWindow(int x, int y, int width, int height, const char *title);
  ~CWin32MainWindow() override;

  WidgetHandle AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) override;
  WidgetHandle AddButton(int x, int y, int width, int height, const char *caption, WidgetHandle parent) override;
  WidgetHandle AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) override;
  WidgetHandle AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                           WidgetHandle parent) override;
  WidgetHandle AddTextEdit(int x, int y, int width, int height, const char *text, WidgetHandle parent) override;
  WidgetHandle AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step, int position,
                           WidgetHandle parent) override;
  WidgetHandle AddComboBox(int x, int y, int width, int height, int itemCount, const char *const *items,
                           int selectedIndex, WidgetHandle parent) override;
  WidgetHandle AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) override;

  bool GetText(WidgetHandle widget, char *buffer, int bufferSize) override;
  bool SetText(WidgetHandle widget, const char *text) override;
  bool SetImage(WidgetHandle widget, const CRasterImage &image) override;
  bool GetValue(WidgetHandle widget, int &value) override;
  bool SetValue(WidgetHandle widget, int value) override;
  bool SwapBuffers(WidgetHandle widget) override;
  bool MakeCurrent(WidgetHandle widget) override;
  void Show(WidgetHandle widget) override;
  void Hide(WidgetHandle widget) override;
  int GetModifierKeyState() override;
  void SetEventCallback(CMainWindowEventInterface *callback) override;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  CWin32Widget *FindWidgetByWindow(HWND window) const;

  // Process-wide bookkeeping of main windows: those that got past class
  // registration, and those of them that received a close request.
  static int WindowCount();
  static int ClosedWindowCount();

  HWND WindowHandle() const { return windowHandle; }
  // The number of child widgets.
  std::size_t WidgetCount() const { return widgets.size(); }

 private:
  // The parent window of a new widget: the parent widget's, or the main window's.
  HWND ParentWindowOf(WidgetHandle parent) const;
  // Appends the record, setting its index, and returns its handle.
  WidgetHandle Append(std::unique_ptr<CWin32Widget> widget);

  // Image window (display and selection) and OpenGL window steps.
  void PaintImageWindow(kivo::detail::CWin32ImageWindow &imageWindow);
  void StartSelection(kivo::detail::CWin32ImageWindow &imageWindow, int x, int y);
  void UpdateSelection(kivo::detail::CWin32ImageWindow &imageWindow, int x, int y);
  void EndSelection(kivo::detail::CWin32ImageWindow &imageWindow);
  static void ReleaseImageWindow(kivo::detail::CWin32ImageWindow &imageWindow);
  static void ReleaseOpenGLWindow(kivo::detail::CWin32OpenGLWindow &openGLWindow);

  // Construction and destruction steps.
  bool RegisterWindowClasses();
  void CreateFrameWindow(int x, int y, int width, int height, const char *title);
  void DestroyWidgets();
  void ReleaseWindowCount();

  // Message handling; each returns true when it consumed the message, whose
  // result is then 0.
  void HandleCloseRequest();
  bool HandleCommand(WPARAM wParam);
  bool HandleNotify(WPARAM wParam, LPARAM lParam);
  void HandleKey(CWin32Widget &target, UINT message, WPARAM virtualKey);
  void HandleMouse(HWND window, CWin32Widget &target, UINT message, LPARAM lParam);
  CWin32Widget *ControlByIdentifier(int identifier) const;

  // Creates a standard control with the identifier of the next index;
  // reports failureText and returns null when that fails.
  HWND CreateControl(const char *className, const char *text, DWORD style, DWORD exStyle, int x, int y, int width,
                     int height, WidgetHandle parent, const char *failureText);
  // Brings a new control to the top of its siblings and appends it.
  WidgetHandle AppendControl(WidgetKind kind, HWND control);

  HINSTANCE moduleHandle = nullptr;
  HWND windowHandle = nullptr;
  bool closed = false;
  CMainWindowEventInterface *eventCallback = nullptr;
  std::vector<std::unique_ptr<CWin32Widget>> widgets;
  bool countedInWindowCount = false;
  // "MainWindow" was registered by this object, whose registration of
  // "ImageWindow" then failed; it is unregistered again at destruction so
  // that a later main window can register both classes.
  bool leftMainWindowClassRegistered = false;
};
