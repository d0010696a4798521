// The workbench extension on each window system: keys pressed anywhere in
// the window reach its callback before the focused control, Tab moves the
// focus along the tab order, a dropped file reaches the callback, the
// blocking wait ends with an event, a wake-up from another thread or its
// timeout, and the screen's work area is known.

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
  void FileDropped(const char *path) override { drops.push_back(path); }
  std::vector<KeyPress> presses;
  std::vector<std::string> drops;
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

// Tab and Shift+Tab step through the order, over a hidden widget and around
// the end; each control then has the keys: Space toggles the check box, the
// arrows move the trackbar as a Win32 trackbar's do, the image window
// reports its keys, the edit takes text.
TEST_F(WorkbenchExtension, TabMovesTheFocusAlongTheTabOrder) {
  WidgetHandle checkBox = window->AddCheckBox(10, 45, 100, 25, "Box", false, nullptr);
  WidgetHandle hidden = window->AddButton(120, 45, 80, 25, "Hidden", nullptr);
  WidgetHandle trackbar = window->AddTrackbar(10, 75, 200, 35, 0, 100, 10, 50, nullptr);
  WidgetHandle image = window->AddImageWindow(220, 45, 60, 60, nullptr);
  events.Name(image, "image");
  events.Ignore(trackbar);
  window->Hide(hidden);
  extension->SetTabOrder({edit, checkBox, hidden, trackbar, image});
  PumpFor(200);
  ClickMiddle(*window, edit);
  PumpFor(100);
  int value = -1;
  const auto imageGotTheKey = [&] {
    for (const std::string &event : events.Seen())
      if (event == "KeyDown image 97") return true;
    return false;
  };

  Type(Key::eTab);
  Type(Key::eSpace);
  ASSERT_TRUE(PumpUntil([&] { return window->GetValue(checkBox, value) && value == 1; }))
      << "the check box is not ticked";
  Type(Key::eTab);  // over the hidden button
  Type(Key::eLeft);
  ASSERT_TRUE(PumpUntil([&] { return window->GetValue(trackbar, value) && value < 50; }))
      << "the trackbar did not move; the check box reads " << (window->GetValue(checkBox, value), value);
  Type(Key::eTab);
  events.Take();
  Type(Key::eA);
  ASSERT_TRUE(PumpUntil(imageGotTheKey)) << "the image window got no key";
  Type(Key::eTab);  // around the end, to the edit
  Type(Key::eA);
  ASSERT_TRUE(PumpUntil([&] { return EditText() == "a"; })) << "the edit reads '" << EditText() << "'";

  contract::PressKey(Key::eShift);
  Type(Key::eTab);  // back around the start, to the image window
  contract::ReleaseKey(Key::eShift);
  events.Take();
  Type(Key::eA);
  ASSERT_TRUE(PumpUntil(imageGotTheKey)) << "Shift+Tab did not reach the image window";
  EXPECT_EQ(EditText(), "a");
  for (const KeyPress &press : taker.presses) EXPECT_NE(press.key, '\t');
}

// The file dropped on the window reaches the callback with its path, and
// nothing else of the window sees it.
TEST_F(WorkbenchExtension, ADroppedFileReachesTheCallback) {
  PumpFor(100);
  std::string reason;
  const std::string path = "C:\\pictures\\dropped.pgm";
  if (!contract::DropFile(*window, path, reason)) GTEST_SKIP() << "no drop made up here: " << reason;
  ASSERT_TRUE(PumpUntil([&] { return !taker.drops.empty(); })) << "no drop arrived";
  EXPECT_EQ(taker.drops, std::vector<std::string>{path});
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
