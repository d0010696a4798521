#pragma once
/// \file
/// Pumps the window system's events.

/// The event pump of the window system that the program links.
class CApplicationHandlerInterface {
 public:
  virtual ~CApplicationHandlerInterface() {}

  /// Handles every waiting event, delivering callbacks on the way; returns
  /// false when no event is left, true when the application is asked to end
  /// (the last open main window was closed). Never waits.
  virtual bool ProcessEventsAndGetExit() = 0;
  /// No effect; the application calls it once after creating the handler.
  virtual void Reset() = 0;
};
