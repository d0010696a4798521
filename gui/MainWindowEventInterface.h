#pragma once
/// \file
/// Callbacks through which a main window reports user input. Every slot does
/// nothing by default, so a client overrides only what it needs. Calls arrive
/// synchronously from inside CApplicationHandlerInterface::ProcessEventsAndGetExit.

#include "kivo/gui/WidgetHandle.h"

/// The callbacks of a main window; override the ones you need.
class CMainWindowEventInterface {
 public:
  virtual ~CMainWindowEventInterface() {}

  /// Image window: a drag ended (smaller and larger corner, in image pixels).
  virtual void RectSelected(WidgetHandle /*widget*/, int /*minX*/, int /*minY*/, int /*maxX*/, int /*maxY*/) {}
  /// Image window: a press was released on the pixel where it started.
  virtual void PointClicked(WidgetHandle /*widget*/, int /*x*/, int /*y*/) {}
  ///@{
  /// Image or OpenGL window; button 0 left, 1 right, 2 middle.
  virtual void MouseDown(WidgetHandle /*widget*/, int /*button*/, int /*x*/, int /*y*/) {}
  virtual void MouseUp(WidgetHandle /*widget*/, int /*button*/, int /*x*/, int /*y*/) {}
  ///@}
  /// Image or OpenGL window: the pointer moved over it.
  virtual void MouseMove(WidgetHandle /*widget*/, int /*x*/, int /*y*/) {}
  ///@{
  /// The one character the key produces, or 0.
  virtual void KeyDown(WidgetHandle /*widget*/, char /*key*/) {}
  virtual void KeyUp(WidgetHandle /*widget*/, char /*key*/) {}
  ///@}
  /// A button was pushed.
  virtual void ButtonPushed(WidgetHandle /*widget*/) {}
  /// Check box state, trackbar position (on every redraw), combo box index,
  /// or -1 for a change of a text edit's contents.
  virtual void ValueChanged(WidgetHandle /*widget*/, int /*value*/) {}
};
