#pragma once
// The GTK main window: a top-level GtkWindow whose client area is one
// GtkLayout of exactly the requested size, holding the frames of the child
// widgets at their pixel positions. Signal handlers of the controls, image
// and OpenGL windows forward to the object, which turns them into callbacks.

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/gtk/GtkWidgets.h"

namespace kivo::detail {

class CGtkMainWindow : public CMainWindowInterface {
 public:
  CGtkMainWindow(int x, int y, int width, int height, const char *title);
  ~CGtkMainWindow() override;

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

  // Process-wide bookkeeping of main windows: those that exist, and those of
  // them that received a close request.
  static int WindowCount();
  static int ClosedWindowCount();

  // The GtkWindow, and its GtkLayout, the parent frame of top-level widgets.
  GtkWidget *Window() const { return window; }
  GtkWidget *ClientArea() const { return clientArea; }

  // Signal handlers forward here (GtkEventDispatch.cpp, GtkImageWindow.cpp).
  void HandleCloseRequest();
  void ReportButtonPushed(CGtkWidget &widget);
  void ReportValueChanged(CGtkWidget &widget, int value);
  void ReportTrackbarDrawn(CGtkWidget &trackbar);
  bool HandleButton(CGtkWidget &target, const GdkEventButton &event);
  bool HandleMotion(CGtkWidget &target, const GdkEventMotion &event);
  bool HandleKey(CGtkWidget &target, const GdkEventKey &event);
  void PaintImageWindow(CGtkImageWindow &imageWindow, cairo_t *cr);

 private:
  // Puts control into a new frame of width by height at x, y of the parent's
  // frame and shows both.
  void PlaceInFrame(CGtkWidget &widget, GtkWidget *control, int x, int y, int width, int height, WidgetHandle parent);
  // Appends the record, setting its index, and returns its handle.
  WidgetHandle Append(std::unique_ptr<CGtkWidget> widget);
  // Connects the handler that reports the changes of a standard control.
  static void ConnectChangeReport(CGtkWidget &widget);
  // Connects the mouse and key handlers of an image or OpenGL window and
  // lets it take the keyboard focus.
  static void ConnectInputHandlers(CGtkWidget &widget);
  // Places a new standard control and appends it.
  WidgetHandle AppendControl(std::unique_ptr<CGtkWidget> widget, GtkWidget *control, int x, int y, int width,
                             int height, WidgetHandle parent);

  // Image window (display and selection) steps.
  void StartSelection(CGtkImageWindow &imageWindow, int x, int y);
  void UpdateSelection(CGtkImageWindow &imageWindow, int x, int y);
  void EndSelection(CGtkImageWindow &imageWindow);
  static void ReleaseImageWindow(CGtkImageWindow &imageWindow);
  static void ReleaseOpenGLWindow(CGtkOpenGLWindow &openGLWindow);

  void DestroyWidgets();

  GtkWidget *window = nullptr;      // the GtkWindow
  GtkWidget *clientArea = nullptr;  // its GtkLayout, the parent frame of top-level widgets
  bool closed = false;
  CMainWindowEventInterface *eventCallback = nullptr;
  std::vector<std::unique_ptr<CGtkWidget>> widgets;
};

// Runs while the record's change handler is blocked, so that a change made
// by the program is not reported as the user's.
class CBlockedChangeReport {
 public:
  explicit CBlockedChangeReport(CGtkWidget &widget);
  ~CBlockedChangeReport();
  CBlockedChangeReport(const CBlockedChangeReport &) = delete;
  CBlockedChangeReport &operator=(const CBlockedChangeReport &) = delete;

 private:
  CGtkWidget &widget;
};

}  // namespace kivo::detail
