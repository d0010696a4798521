#pragma once
/// \file
/// One top-level window that creates child widgets and hands out handles to
/// them. Add operations return null after the implementation has reported the
/// failure. Operations on a widget return false for a null handle or a kind
/// that they do not serve.

#include "kivo/gui/ApplicationHandlerInterface.h"
#include "kivo/gui/MainWindowEventInterface.h"
#include "kivo/gui/WidgetHandle.h"
#include "kivo/image/RasterImage.h"

/// A top-level window with child widgets. Positions and sizes are in pixels
/// of the parent's client area; a null parent is the main window itself.
class CMainWindowInterface {
 public:
  virtual ~CMainWindowInterface() {}

  ///@{
  /// Adds a child widget of the kind the name gives (see WidgetKind) with the
  /// given caption, text, state, range or items; null after a failure.
  virtual WidgetHandle AddImageWindow(int x, int y, int width, int height, WidgetHandle parent) = 0;
  virtual WidgetHandle AddButton(int x, int y, int width, int height, const char *caption, WidgetHandle parent) = 0;
  virtual WidgetHandle AddLabel(int x, int y, int width, int height, const char *text, WidgetHandle parent) = 0;
  virtual WidgetHandle AddCheckBox(int x, int y, int width, int height, const char *caption, bool checked,
                                   WidgetHandle parent) = 0;
  virtual WidgetHandle AddTextEdit(int x, int y, int width, int height, const char *text, WidgetHandle parent) = 0;
  virtual WidgetHandle AddTrackbar(int x, int y, int width, int height, int minimum, int maximum, int step,
                                   int position, WidgetHandle parent) = 0;
  virtual WidgetHandle AddComboBox(int x, int y, int width, int height, int itemCount, const char *const *items,
                                   int selectedIndex, WidgetHandle parent) = 0;
  virtual WidgetHandle AddOpenGLWindow(int x, int y, int width, int height, WidgetHandle parent) = 0;
  ///@}

  /// Copies the text of a label, button, check box or text edit into buffer,
  /// at most bufferSize bytes with the terminating zero.
  virtual bool GetText(WidgetHandle widget, char *buffer, int bufferSize) = 0;
  /// Sets the text of a label, button, check box or text edit.
  virtual bool SetText(WidgetHandle widget, const char *text) = 0;
  /// Shows image in an image window. The image is read during the call only.
  virtual bool SetImage(WidgetHandle widget, const CRasterImage &image) = 0;
  /// The state of a check box, the position of a trackbar or the index of a
  /// combo box. value is not written when false is returned.
  virtual bool GetValue(WidgetHandle widget, int &value) = 0;
  /// Sets the state, position or index that GetValue reads.
  virtual bool SetValue(WidgetHandle widget, int value) = 0;
  /// Presents an OpenGL window's back buffer.
  virtual bool SwapBuffers(WidgetHandle widget) = 0;
  /// Makes an OpenGL window's rendering context current on the calling thread.
  virtual bool MakeCurrent(WidgetHandle widget) = 0;
  ///@{
  /// Shows or hides a widget; null means the main window itself.
  virtual void Show(WidgetHandle widget) = 0;
  virtual void Hide(WidgetHandle widget) = 0;
  ///@}
  /// Bit values: 1 Shift, 2 Control, 4 Alt, as held at the moment of the call.
  virtual int GetModifierKeyState() = 0;
  /// Where the window reports user input. Null stops the events; the window
  /// never owns the callback.
  virtual void SetEventCallback(CMainWindowEventInterface *callback) = 0;
};

/// Creates the window system's event pump. It prepares the window system for
/// the controls, so it comes before the first main window. Both arguments
/// carry nothing. The factories are defined by the window-system
/// implementation chosen at link time.
CApplicationHandlerInterface *CreateApplicationHandler(int argc, char **argv);
/// Creates a hidden top-level window whose client area is width by height
/// pixels.
CMainWindowInterface *CreateMainWindow(int x, int y, int width, int height, const char *title);
