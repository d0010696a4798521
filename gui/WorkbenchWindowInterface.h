#pragma once
/// \file
/// What an interactive tool needs of the window system beyond the main-window
/// contracts: waiting for events instead of polling, keys pressed anywhere in
/// the window, the keyboard focus's order, file dialogs, the screen's work
/// area and files dropped on the window. Each window system implements it beside its main window; the
/// contracts themselves are unchanged.

#include <string>
#include <vector>

#include "kivo/gui/MainWindowInterface.h"
#include "kivo/gui/WidgetHandle.h"

/// A rectangle of the screen in pixels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Key codes of WorkbenchKeyPressed beyond the printable characters.
enum WorkbenchKey : int { eKeyEscape = 27 };

/// Callbacks of the extension; every slot does nothing by default. They
/// arrive on the window system's thread, from inside the pump or the wait.
class CWorkbenchEventInterface {
 public:
  virtual ~CWorkbenchEventInterface() {}

  /// A key pressed while the window or any of its widgets has the keyboard
  /// focus: a printable character in lower case, or a WorkbenchKey; modifiers
  /// as GetModifierKeyState (1 Shift, 2 Control, 4 Alt). Return true when the
  /// key was used, so that the focused widget does not get it as well.
  virtual bool WorkbenchKeyPressed(int /*key*/, int /*modifiers*/) { return false; }
  /// A file was dropped on the window (a local path).
  virtual void FileDropped(const char * /*path*/) {}
};

/// Which file dialog ChooseFile shows.
enum class FileDialogKind { eOpen, eSave };

/// The extension for one main window.
class CWorkbenchWindowInterface {
 public:
  virtual ~CWorkbenchWindowInterface() {}

  /// Blocks until a window-system event is waiting or timeoutMilliseconds
  /// have passed (a negative timeout waits without limit). Callbacks may be
  /// delivered on the way; the pump handles what is left.
  virtual void WaitForEvents(int timeoutMilliseconds) = 0;
  /// Ends a WaitForEvents in progress, or the next one, at once. The one
  /// operation that may be called from any thread (a frame source's).
  virtual void Wake() = 0;
  /// Shows a modal file dialog. True and path set when the user chose a
  /// file; false when the dialog was cancelled. suggestedName (may be empty)
  /// fills the save dialog's name.
  virtual bool ChooseFile(FileDialogKind kind, const std::string &suggestedName, std::string &path) = 0;
  /// Where key presses and dropped files go; null stops them.
  virtual void SetWorkbenchCallback(CWorkbenchEventInterface *callback) = 0;
  /// The order of the keyboard focus: Tab moves the focus from a widget of
  /// the list to the next one that is shown, Shift+Tab to the one before,
  /// both around the end; from a widget outside the list they move it to
  /// the first or the last. The Tab keys then reach no widget and no
  /// callback. An empty list, as at first, leaves Tab to the focused widget.
  virtual void SetTabOrder(const std::vector<WidgetHandle> &widgets) = 0;
};

/// The part of the primary screen that windows may cover (without panels or
/// task bars). The window system must be opened first (CreateApplicationHandler).
ScreenArea GetScreenWorkArea();
/// Creates the extension for window. anchor is any widget of window: the
/// window system finds the top-level window through it. Null when the
/// window system cannot serve window.
CWorkbenchWindowInterface *CreateWorkbenchWindow(CMainWindowInterface &window, WidgetHandle anchor);
