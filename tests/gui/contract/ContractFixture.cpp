/*
 * Sets up and tears down the surroundings of a contract test and gives it the steps of a user
 * session: make a window, show it, click, type and wait. Driver input only reaches the application
 * while its events are pumped, so the waiting functions alternate short sleeps with pump calls.
 * Clicks and key presses pump between their steps but not after the release, so a test pumps again
 * before it looks at the outcome.
 */
#include "tests/gui/contract/ContractFixture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

using ::testing::IsEmpty;

namespace {

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

void ContractTest::SetUp() {
  // Installed before the handler is made, so that a failure reported during its creation is caught
  // too.
  contract::CaptureFailures();
  handler.reset(CreateApplicationHandler(0, nullptr));
  // The pointer starts away from every window.
  contract::MovePointer(1000, 900);
}

// The windows go first, then pumping lets late events and failure reports arrive before the check.
// The handler goes last because the pump runs through it.
void ContractTest::TearDown() {
  windows.clear();
  PumpFor(50);
  EXPECT_THAT(contract::TakeFailures(), IsEmpty());
  handler.reset();
}

CMainWindowInterface &ContractTest::MakeWindow(int width, int height, const char *title) {
  windows.emplace_back(CreateMainWindow(40, 50, width, height, title));
  windows.back()->SetEventCallback(&events);
  // The vector holds pointers, so this reference stays valid when later windows make the vector
  // grow.
  return *windows.back();
}

void ContractTest::ShowAndWait(CMainWindowInterface &window) {
  window.Show(nullptr);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(PumpUntil([&] { return contract::IsOnScreen(window); })) << "the window never reached the screen";
  PumpFor(300);
}

bool ContractTest::Pump() { return handler->ProcessEventsAndGetExit(); }

bool ContractTest::PumpFor(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Pump()) return true;
    Sleep(2);
  }
  return false;
}

bool ContractTest::PumpUntil(const std::function<bool()> &condition, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    // The result is ignored, so the wait continues after a request to end and a condition can
    // depend on what follows it.
    Pump();
    if (condition()) return true;
    Sleep(2);
  }
  return false;
}

void ContractTest::ClickAt(CMainWindowInterface &window, WidgetHandle widget, int x, int y, int button) {
  // The area is read once, before the pointer moves, so the widget must not move during the click.
  const contract::ScreenRect area = contract::ClientRectOnScreen(window, widget);
  contract::MovePointer(area.x + x, area.y + y);
  PumpFor(50);
  contract::PressButton(button);
  PumpFor(50);
  contract::ReleaseButton(button);
}

void ContractTest::ClickMiddle(CMainWindowInterface &window, WidgetHandle widget) {
  const contract::ScreenRect area = contract::ClientRectOnScreen(window, widget);
  ClickAt(window, widget, area.width / 2, area.height / 2);
}

void ContractTest::Type(contract::Key key) {
  contract::PressKey(key);
  PumpFor(20);
  contract::ReleaseKey(key);
}
