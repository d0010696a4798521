// Control notifications and main-window messages turned into callbacks, with
// the message results the window procedure gives back.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/gui/win32/ImportPatch.h"
#include "tests/gui/win32/Win32TestSupport.h"

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Watches the window code's calls of DefWindowProcA, so that a test can tell
// a message that was consumed from one left to the default, whose result for
// these messages is 0 as well.
class DefaultProcedureWatch {
 public:
  // The patch goes in before active is set, and Watch uses active without a check, so no message
  // may reach the default procedure between the two steps.
  DefaultProcedureWatch() : patch("user32.dll", "DefWindowProcA", reinterpret_cast<const void *>(&Watch)) {
    active = this;
  }
  ~DefaultProcedureWatch() { active = nullptr; }

  // The calls for message since the last Take, by their first parameter.
  std::vector<WPARAM> Take(UINT message) {
    // Filters by message but then empties the whole record: Take(WM_COMMAND) also drops any
    // WM_NOTIFY calls seen so far. A test that needs both has to read them from separate stretches
    // of work.
    std::vector<WPARAM> taken;
    for (const auto &[seen, wParam] : calls)
      if (seen == message) taken.push_back(wParam);
    calls.clear();
    return taken;
  }
  bool Installed() const { return patch.Installed(); }

 private:
  static LRESULT WINAPI Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before forwarding, so messages that the real procedure sends in turn are listed
    // after the one that caused them. The real result is passed back, which keeps the window's
    // behaviour unchanged while it is watched.
    active->calls.emplace_back(message, wParam);
    return active->patch.Original<decltype(&DefWindowProcA)>()(window, message, wParam, lParam);
  }

  // The replacement is a plain function without an object argument, so it finds its watch here. A
  // second watch would take over the pointer, hence one at a time.
  static inline DefaultProcedureWatch *active = nullptr;
  ImportPatch patch;
  std::vector<std::pair<UINT, WPARAM>> calls;
};

// Gives the tests a main window whose callback is the recorder, and helpers that send it the
// messages a child control would send to its parent.
class EventDispatch : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    window = MakeWindow();
    window->SetEventCallback(&events);
  }
  void TearDown() override {
    // The window goes first, while the recorder it points to still exists and before the base
    // class takes down its own state.
    window.reset();
    Win32WindowTest::TearDown();
  }

  // Hands the widget back so that an Add call can be wrapped in place. The name is what the
  // recorded event strings show for this widget.
  WidgetHandle Named(WidgetHandle widget, const char *name) {
    events.Name(widget, name);
    return widget;
  }
  HWND Main() { return WindowOf(*window); }
  // Packs the identifier into the low word and the notification code into the high word, as
  // WM_COMMAND expects. SendMessageA returns after the window procedure has run, so the events can
  // be taken at once, without Pump.
  LRESULT Command(int identifier, int code, WidgetHandle from) {
    return SendMessageA(Main(), WM_COMMAND, MAKEWPARAM(identifier, code),
                        reinterpret_cast<LPARAM>(from != nullptr ? WindowOf(from) : nullptr));
  }
  LRESULT Notify(int identifier, int code, WidgetHandle from) {
    // The header may live on the stack because the send is synchronous. It is the bare NMHDR even
    // for NM_CUSTOMDRAW, whose real structure is longer, so handling of these messages must not
    // read past the header.
    NMHDR header = {WindowOf(from), static_cast<UINT_PTR>(identifier), static_cast<UINT>(code)};
    return SendMessageA(Main(), WM_NOTIFY, identifier, reinterpret_cast<LPARAM>(&header));
  }

  // Declared before window, so that it is destroyed after it.
  EventRecorder events;
  std::unique_ptr<CMainWindowInterface> window;
};

}  // namespace

TEST_F(EventDispatch, ClicksReportButtonsAndCheckBoxStatesInOrder) {
  WidgetHandle button = Named(window->AddButton(10, 10, 80, 24, "Push", nullptr), "button");
  WidgetHandle check = Named(window->AddCheckBox(10, 40, 80, 20, "Tick", false, nullptr), "check");
  Pump();
  // Drops whatever adding and pumping reported, leaving the clicks below as the sole source of
  // events.
  events.Take();

  SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(check), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(check), BM_CLICK, 0, 0);
  Pump();
  // The check box starts unticked, so its first click reports 1 and its second 0. The value is the
  // state after the toggle.
  EXPECT_THAT(events.Take(), ElementsAre("ButtonPushed button", "ValueChanged check 1", "ButtonPushed button",
                                         "ValueChanged check 0"));
}

TEST_F(EventDispatch, TextEditReportsEveryChangeAsMinusOne) {
  WidgetHandle edit = Named(window->AddTextEdit(10, 10, 120, 20, "start", nullptr), "edit");
  SetWindowTextA(WindowOf(edit), "first");
  SetWindowTextA(WindowOf(edit), "second");
  Pump();
  // The -1 carries no content: a client that wants the new text has to ask for it with GetText, as
  // below.
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged edit -1", "ValueChanged edit -1"));
  char text[16];
  ASSERT_TRUE(window->GetText(edit, text, sizeof text));
  EXPECT_STREQ(text, "second");

  // Other notifications of the edit, such as gaining the focus, are left to
  // the default.
  Command(1, EN_SETFOCUS, edit);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST_F(EventDispatch, ComboBoxReportsSelectionChangesOnly) {
  const char *items[] = {"zero", "one", "two"};
  WidgetHandle combo = Named(window->AddComboBox(10, 10, 100, 25, 3, items, 0, nullptr), "combo");
  Pump();
  events.Take();

  // The user moves the selection with the keyboard.
  SetFocus(WindowOf(combo));
  SendMessageA(WindowOf(combo), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(WindowOf(combo), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged combo 1", "ValueChanged combo 2"));

  // Setting the selection in code notifies nobody.
  EXPECT_TRUE(window->SetValue(combo, 0));
  Pump();
  EXPECT_THAT(events.Take(), IsEmpty());
  // The message holds no index. The 0 reported next is the selection that SetValue left in the
  // control, read when the notification arrives.
  EXPECT_EQ(Command(1, CBN_SELCHANGE, combo), 0);
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged combo 0"));
  Command(1, CBN_DROPDOWN, combo);
  EXPECT_THAT(events.Take(), IsEmpty());
}

// A trackbar reports its position whenever it is painted: after a move, and
// after a repaint that changes nothing.
TEST_F(EventDispatch, TrackbarReportsItsPositionOnEveryPaint) {
  WidgetHandle trackbar = Named(window->AddTrackbar(10, 10, 200, 30, 0, 100, 10, 25, nullptr), "trackbar");
  window->Show(nullptr);
  Pump();
  // How often showing the window paints the trackbar is not fixed, so the value of the reports is
  // checked and not their number.
  EXPECT_THAT(events.Take(), Each("ValueChanged trackbar 25"));

  window->SetValue(trackbar, 60);
  // Paints the pending region before returning, which gives one report at a known moment instead
  // of whenever messages are pumped.
  UpdateWindow(WindowOf(trackbar));
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged trackbar 60"));
  RedrawWindow(WindowOf(trackbar), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged trackbar 60"));

  // The user moves the slider with the keyboard.
  SendMessageA(WindowOf(trackbar), WM_KEYDOWN, VK_RIGHT, 0);
  UpdateWindow(WindowOf(trackbar));
  // The right arrow moves the slider by one line step, from 60 to 61.
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged trackbar 61"));
}

TEST_F(EventDispatch, TrackbarNotificationsAreConsumedWhateverTheirCode) {
  WidgetHandle button = Named(window->AddButton(10, 10, 80, 24, "Push", nullptr), "button");
  WidgetHandle trackbar = Named(window->AddTrackbar(10, 40, 200, 30, 0, 100, 10, 25, nullptr), "trackbar");
  DefaultProcedureWatch defaults;
  ASSERT_TRUE(defaults.Installed());
  // Identifiers count the widgets from 1 in the order they were added: the button is 1, the
  // trackbar 2, and 3 is past the end.
  EXPECT_EQ(Notify(2, NM_CUSTOMDRAW, trackbar), 0);
  EXPECT_EQ(Notify(2, NM_RELEASEDCAPTURE, trackbar), 0);
  EXPECT_EQ(Notify(1, NM_CUSTOMDRAW, button), 0);
  // The header still names the trackbar's window, yet the message goes to the default: the
  // identifier selects the widget, not the sending window.
  EXPECT_EQ(Notify(3, NM_CUSTOMDRAW, trackbar), 0);
  // Two notifications carried the trackbar's identifier but one event came: NM_CUSTOMDRAW reports
  // the position, while NM_RELEASEDCAPTURE is consumed silently.
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged trackbar 25"));
  EXPECT_THAT(defaults.Take(WM_NOTIFY), ElementsAre(1u, 3u)) << "only the button's and the unknown identifier's";

  window->SetEventCallback(nullptr);
  EXPECT_EQ(Notify(2, NM_CUSTOMDRAW, trackbar), 0);
  window->SetEventCallback(&events);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST_F(EventDispatch, CommandIdentifiersOutsideTheListGoToTheDefault) {
  WidgetHandle button = Named(window->AddButton(10, 10, 80, 24, "Push", nullptr), "button");
  WidgetHandle label = Named(window->AddLabel(10, 40, 80, 20, "Text", nullptr), "label");
  DefaultProcedureWatch defaults;
  ASSERT_TRUE(defaults.Installed());
  EXPECT_EQ(Command(0, BN_CLICKED, button), 0);
  EXPECT_EQ(Command(3, BN_CLICKED, button), 0);
  // Identifier 2 is in the list, and STN_CLICKED has the same value 0 as BN_CLICKED, so it is the
  // kind of widget that sends this one to the default.
  EXPECT_EQ(Command(2, STN_CLICKED, label), 0);
  EXPECT_THAT(events.Take(), IsEmpty());
  EXPECT_THAT(defaults.Take(WM_COMMAND),
              ElementsAre(MAKEWPARAM(0, BN_CLICKED), MAKEWPARAM(3, BN_CLICKED), MAKEWPARAM(2, STN_CLICKED)));
  EXPECT_EQ(Command(1, BN_CLICKED, button), 0);
  EXPECT_THAT(events.Take(), ElementsAre("ButtonPushed button"));
  EXPECT_THAT(defaults.Take(WM_COMMAND), IsEmpty()) << "a button's command is consumed";
}

TEST_F(EventDispatch, NothingIsReportedWithoutCallback) {
  WidgetHandle button = Named(window->AddButton(10, 10, 80, 24, "Push", nullptr), "button");
  WidgetHandle check = Named(window->AddCheckBox(10, 40, 80, 20, "Tick", false, nullptr), "check");
  window->SetEventCallback(nullptr);
  SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(check), BM_CLICK, 0, 0);
  // With no callback the command must still be handled without a call through the null pointer,
  // and give 0.
  EXPECT_EQ(Command(1, BN_CLICKED, button), 0);
  Pump();
  EXPECT_THAT(events.Take(), IsEmpty());
  int value = 0;
  EXPECT_TRUE(window->GetValue(check, value));
  EXPECT_EQ(value, 1) << "the check box still toggles itself";

  // A client that overrides nothing receives the events and ignores them.
  CMainWindowEventInterface silent;
  window->SetEventCallback(&silent);
  SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
  SendMessageA(WindowOf(check), BM_CLICK, 0, 0);
  Pump();
  // The window outlives silent, which is local to this test, so the callback has to point back to
  // the fixture's recorder before the test ends.
  window->SetEventCallback(&events);
  EXPECT_THAT(events.Take(), IsEmpty());
}

// Activation does not move the keyboard focus: the default handling would
// give it to the main window.
TEST_F(EventDispatch, ActivationLeavesTheFocusAlone) {
  WidgetHandle edit = window->AddTextEdit(10, 10, 80, 20, "", nullptr);
  SetFocus(WindowOf(edit));
  ASSERT_EQ(GetFocus(), WindowOf(edit));
  // The high word of the parameter is 0, meaning not minimized, which is the case where the
  // default procedure would set the focus.
  EXPECT_EQ(SendMessageA(Main(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  EXPECT_EQ(GetFocus(), WindowOf(edit));
}

TEST_F(EventDispatch, MouseAndKeysOnTheMainWindowFindNoWidget) {
  window->AddButton(10, 10, 80, 24, "Push", nullptr);
  Pump();
  events.Take();
  // Sent straight to the main window, at a point outside the button, whose corner is at 10,10.
  SendMessageA(Main(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(Main(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageA(Main(), WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  SendMessageA(Main(), WM_KEYDOWN, 'A', 0);
  EXPECT_THAT(events.Take(), IsEmpty());
}

// Callbacks may call the window's operations again.
TEST_F(EventDispatch, CallbackMayChangeTheWidgetThatReported) {
  struct Relabel : CMainWindowEventInterface {
    CMainWindowInterface *window = nullptr;
    int pushes = 0;
    void ButtonPushed(WidgetHandle widget) override {
      ++pushes;
      // Runs while the button's click is still being dispatched, so SetText re-enters the window
      // code. Odd pushes set "Result" and even ones "Camera"; the single click below makes pushes
      // 1.
      window->SetText(widget, pushes % 2 != 0 ? "Result" : "Camera");
    }
  } relabel;
  relabel.window = window.get();
  WidgetHandle button = window->AddButton(10, 10, 80, 24, "Camera", nullptr);
  window->SetEventCallback(&relabel);
  SendMessageA(WindowOf(button), BM_CLICK, 0, 0);
  Pump();
  char text[16];
  window->GetText(button, text, sizeof text);
  EXPECT_STREQ(text, "Result");
  // relabel ends with this test body, before TearDown destroys the window, so the window must not
  // keep its address.
  window->SetEventCallback(&events);
}
