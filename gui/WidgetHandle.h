#pragma once
// An opaque handle of one child widget, compared by identity only. Null means
// no widget: a failed creation, or the main window itself as a parent or as
// the argument of Show and Hide.

#include <cstdint>

struct CWidget;  // defined by the window-system implementation
typedef CWidget *WidgetHandle;

enum WidgetKind : std::int32_t {
  eImageWindow = 0,
  eButton = 1,
  eLabel = 2,
  eCheckBox = 3,
  eTextEdit = 4,
  eTrackbar = 5,
  eComboBox = 6,
  eOpenGLWindow = 7,
};
