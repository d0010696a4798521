#pragma once
// The fixture of the contract tests: an application handler, main windows
// made through the factories, the pump run until something has happened,
// and the window system's failure reports caught.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "kivo/gui/ApplicationHandlerInterface.h"
#include "kivo/gui/MainWindowInterface.h"
#include "tests/gui/contract/ContractDriver.h"
#include "tests/gui/contract/EventRecorder.h"

class ContractTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Fails the test when a failure was reported that the test did not take.
  void TearDown() override;

  // A hidden main window at 40, 50 with the recorder as its callback.
  CMainWindowInterface &MakeWindow(int width = 320, int height = 240, const char *title = "Contract Window");
  // Shows the window and pumps until it is on the screen and drawn.
  void ShowAndWait(CMainWindowInterface &window);

  // One pump call; true when the application was asked to end.
  bool Pump();
  // Pumps for the given time; true as soon as the application was asked to end.
  bool PumpFor(int milliseconds);
  // Pumps until the condition holds (true) or the time is over (false). What
  // a test waits for takes moments; the limit only ends the wait, and is long
  // enough that a busy machine does not fail a test by chance.
  bool PumpUntil(const std::function<bool()> &condition, int milliseconds = 30000);

  // Presses and releases a button with the pointer at pixel x, y of the widget.
  void ClickAt(CMainWindowInterface &window, WidgetHandle widget, int x, int y, int button = 0);
  // Clicks the middle of the widget.
  void ClickMiddle(CMainWindowInterface &window, WidgetHandle widget);
  // Presses and releases a key.
  void Type(contract::Key key);

  std::unique_ptr<CApplicationHandlerInterface> handler;
  std::vector<std::unique_ptr<CMainWindowInterface>> windows;
  EventRecorder events;
};
