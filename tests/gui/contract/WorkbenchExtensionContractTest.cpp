// The workbench extension on each window system: keys pressed anywhere in
// the window reach its callback before the focused control, the blocking
// wait ends with an event, a wake-up from another thread or its timeout,
// and the screen's work area is known.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kivo/gui/WorkbenchWindowInterface.h"
#include "tests/gui/contract/ContractFixture.h"

namespace {

using contract::Key;

struct KeyPress {
  int key, modifiers;
  bool operator==(const KeyPress &) const = default;
};

// Takes the digit 1 and Ctrl+A; leaves every other key to the focused control.
class KeyTaker : public CWorkbenchEventInterface {
 public:
  bool WorkbenchKeyPressed(int key, int modifiers) override {
    presses.push_back({key, modifiers});
    return key == '1' || (key == 'a' && modifiers == 2);
  }
  std::vector<KeyPress> presses;
};

class WorkbenchExtension : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    window = &MakeWindow(300, 120);
    edit = window->AddTextEdit(10, 10, 200, 30, "", nullptr);
    extension.reset(CreateWorkbenchWindow(*window, edit));
    ASSERT_NE(extension, nullptr);
    extension->SetWorkbenchCallback(&taker);
    ShowAndWait(*window);
  }
  void TearDown() override {
    extension.reset();
    ContractTest::TearDown();
  }
  std::string EditText() {
    char text[32] = {};
    window->GetText(edit, text, sizeof text);
    return text;
  }

  CMainWindowInterface *window = nullptr;
  WidgetHandle edit = nullptr;
  std::unique_ptr<CWorkbenchWindowInterface> extension;
  KeyTaker taker;
};

TEST_F(WorkbenchExtension, KeysReachTheCallbackBeforeTheFocusedControl) {
  ClickMiddle(*window, edit);
  PumpFor(100);
  Type(Key::eDigit1);  // taken
  contract::PressKey(Key::eControl);
  Type(Key::eA);  // Ctrl+A taken
  contract::ReleaseKey(Key::eControl);
  Type(Key::eA);  // left to the text edit
  ASSERT_TRUE(PumpUntil([&] { return taker.presses.size() >= 3 && EditText() == "a"; }))
      << "edit reads '" << EditText() << "' after " << taker.presses.size() << " presses";
  EXPECT_EQ(taker.presses, (std::vector<KeyPress>{{'1', 0}, {'a', 2}, {'a', 0}}));
}

TEST_F(WorkbenchExtension, TheWaitEndsWithItsTimeoutOrAWakeUp) {
  PumpFor(200);  // nothing left waiting
  const auto start = std::chrono::steady_clock::now();
  extension->WaitForEvents(50);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    extension->Wake();
  });
  extension->WaitForEvents(-1);  // would not return without the wake-up
  waker.join();

  extension->Wake();  // before the wait: the wait still ends
  extension->WaitForEvents(-1);
}

TEST_F(WorkbenchExtension, TheWaitEndsWithAnEvent) {
  PumpFor(200);
  const contract::ScreenRect rect = contract::ClientRectOnScreen(*window, edit);
  contract::MovePointer(rect.x + 5, rect.y + 5);
  contract::MovePointer(rect.x + 9, rect.y + 7);
  extension->WaitForEvents(-1);  // would not return without the pointer's events
}

TEST_F(WorkbenchExtension, KnowsTheWorkAreaAndNeedsAWidget) {
  const ScreenArea area = GetScreenWorkArea();
  EXPECT_GT(area.width, 0);
  EXPECT_GT(area.height, 0);
  EXPECT_EQ(CreateWorkbenchWindow(*window, nullptr), nullptr);
}

}  // namespace
