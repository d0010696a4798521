#pragma once
// One top-level window that creates child widgets and hands out handles to
// them. Add operations return null after the implementation has reported the
// failure. Operations on a widget return false for a null handle or a kind
// that they do not serve.

#include "kivo/gui/ApplicationHandlerInterface.h"
#include "kivo/gui/MainWindowEventInterface.h"
#include "kivo/gui/WidgetHandle.h"
#include "kivo/image/RasterImage.h"

class CMainWindowInterface {
 public:
  virtual ~CMainWindowInterface() {}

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

  virtual bool GetText(WidgetHandle widget, char *buffer, int bufferSize) = 0;
  virtual bool SetText(WidgetHandle widget, const char *text) = 0;
  // The image is read during the call only.
  virtual bool SetImage(WidgetHandle widget, const CRasterImage &image) = 0;
  // value is not written when false is returned.
  virtual bool GetValue(WidgetHandle widget, int &value) = 0;
  virtual bool SetValue(WidgetHandle widget, int value) = 0;
  virtual bool SwapBuffers(WidgetHandle widget) = 0;
  virtual bool MakeCurrent(WidgetHandle widget) = 0;
  // Null means the main window itself.
  virtual void Show(WidgetHandle widget) = 0;
  virtual void Hide(WidgetHandle widget) = 0;
  // Bit values: 1 Shift, 2 Control, 4 Alt, as held at the moment of the call.
  virtual int GetModifierKeyState() = 0;
  // Null stops the events; the window never owns the callback.
  virtual void SetEventCallback(CMainWindowEventInterface *callback) = 0;
};

// Factories, defined by the window-system implementation chosen at link time.
// The handler prepares the window system for the controls, so it comes first.
// Both arguments of CreateApplicationHandler carry nothing.
CApplicationHandlerInterface *CreateApplicationHandler(int argc, char **argv);
// A hidden top-level window whose client area is width by height pixels.
CMainWindowInterface *CreateMainWindow(int x, int y, int width, int height, const char *title);
