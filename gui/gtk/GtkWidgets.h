#pragma once
// The records behind a WidgetHandle in the GTK window system: a handle is the
// address of one of these. Every widget sits in a frame of its own, a
// GtkLayout exactly as large as the widget and placed at its position in the
// parent's frame, so that each widget has the requested pixel size whatever
// the control's own minimum, and can hold child widgets of its own.

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>

#include "kivo/gui/RubberBand.h"
#include "kivo/gui/WidgetHandle.h"

namespace kivo::detail {

class CGtkMainWindow;

struct CGtkWidget {
  CGtkWidget(WidgetKind kind, CGtkMainWindow &owner) : kind(kind), owner(owner) {}
  virtual ~CGtkWidget() = default;

  WidgetKind kind;
  std::int32_t index = 0;
  CGtkMainWindow &owner;
  GtkWidget *frame = nullptr;    // the widget's GtkLayout in its parent's frame
  GtkWidget *control = nullptr;  // the GTK widget inside the frame
  // The handler that reports the control's changes; blocked while the
  // program itself changes the control, so that only the user's changes are
  // reported.
  gulong changeHandler = 0;
};

struct CGtkImageWindow : CGtkWidget {
  explicit CGtkImageWindow(CGtkMainWindow &owner) : CGtkWidget(eImageWindow, owner) {}

  cairo_surface_t *surface = nullptr;  // the display buffer, none before the first SetImage
  unsigned char *surfacePixels = nullptr;
  std::int32_t surfaceStride = 0;
  std::int32_t displayWidth = 0;
  std::int32_t displayHeight = 0;
  // The picture without the selection frame, kept while a selection is in
  // progress (the display buffer then holds the frame).
  std::unique_ptr<unsigned char[]> displayCopy;
  // The size for which making the display buffer last failed and was
  // reported; it is not reported again until the size changes or a buffer is
  // made.
  bool bufferFailureShown = false;
  std::int32_t failedWidth = 0, failedHeight = 0;
  CRubberBand selection;
};

struct CGtkOpenGLWindow : CGtkWidget {
  explicit CGtkOpenGLWindow(CGtkMainWindow &owner) : CGtkWidget(eOpenGLWindow, owner) {}
};

inline WidgetHandle ToHandle(CGtkWidget *widget) { return reinterpret_cast<WidgetHandle>(widget); }
inline CGtkWidget *FromHandle(WidgetHandle handle) { return reinterpret_cast<CGtkWidget *>(handle); }

}  // namespace kivo::detail
