#pragma once
// The Win32 event pump. Creating it loads the common controls, which the
// trackbars of every main window need.

#include "kivo/gui/ApplicationHandlerInterface.h"

class CWin32ApplicationHandler : public CApplicationHandlerInterface {
 public:
  CWin32ApplicationHandler();
  ~CWin32ApplicationHandler() override;

  bool ProcessEventsAndGetExit() override;
  void Reset() override;
};
