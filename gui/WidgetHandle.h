#pragma once
/// \file
/// An opaque handle of one child widget, compared by identity only. Null means
/// no widget: a failed creation, or the main window itself as a parent or as
/// the argument of Show and Hide.

#include <cstdint>

struct CWidget;  // defined by the window-system implementation
/// The handle of one child widget; null for none.
typedef CWidget *WidgetHandle;

/// The kinds of child widget that a main window creates.
enum WidgetKind : std::int32_t {
  eImageWindow = 0,   ///< CMainWindowInterface::AddImageWindow
  eButton = 1,        ///< CMainWindowInterface::AddButton
  eLabel = 2,         ///< CMainWindowInterface::AddLabel
  eCheckBox = 3,      ///< CMainWindowInterface::AddCheckBox
  eTextEdit = 4,      ///< CMainWindowInterface::AddTextEdit
  eTrackbar = 5,      ///< CMainWindowInterface::AddTrackbar
  eComboBox = 6,      ///< CMainWindowInterface::AddComboBox
  eOpenGLWindow = 7,  ///< CMainWindowInterface::AddOpenGLWindow
};
