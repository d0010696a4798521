// Events from real input, delivered by the window system itself: which
// callbacks a user's clicks, drags and keys give, with what arguments, and
// that they arrive only from inside the pump and only while a callback is
// set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "tests/gui/contract/ContractFixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using contract::Key;

// Builds one window with a widget of each kind under test and names them, so that a test can
// compare whole event lines. GoogleTest makes a new fixture for every test, so no widget state
// carries over from one to the next.
class Input : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    window = &MakeWindow(400, 300);
    const char *items[] = {"zero", "one", "two"};
    button = window->AddButton(10, 10, 80, 30, "Push", nullptr);
    check = window->AddCheckBox(100, 10, 100, 30, "Check", false, nullptr);
    edit = window->AddTextEdit(210, 10, 150, 30, "", nullptr);
    trackbar = window->AddTrackbar(10, 50, 200, 40, 0, 100, 10, 0, nullptr);
    combo = window->AddComboBox(220, 50, 120, 25, 3, items, 0, nullptr);
    image = window->AddImageWindow(10, 100, 160, 120, nullptr);
    openGL = window->AddOpenGLWindow(200, 100, 160, 120, nullptr);
    for (auto [widget, name] : {std::pair{button, "button"}, std::pair{check, "check"}, std::pair{edit, "edit"},
                                std::pair{trackbar, "trackbar"}, std::pair{combo, "combo"}, std::pair{image, "image"},
                                std::pair{openGL, "gl"}})
      events.Name(widget, name);
    // The picture is 120x90 in a 160x120 image window, which leaves a margin at the right and
    // bottom where the pointer is inside the window but off the picture.
    // DragBeyondThePictureEndsAtItsLastPixel needs that margin.
    CRasterImage picture(120, 90, eGray8);
    std::fill(picture.pixels, picture.pixels + 120 * 90, 128);
    window->SetImage(image, picture);
    // The tests about the trackbar lift this again with Ignore(nullptr).
    events.Ignore(trackbar);
    ShowAndWait(*window);
    // Drops what creating and showing the window caused, so that the exact lists in the tests
    // begin with the test's own input.
    events.Take();
  }

  // Pumps until the recorder has seen the event.
  bool Saw(const std::string &event) {
    // Compares the whole line and removes nothing, so an equal event recorded earlier also
    // satisfies it. Where the same text can come twice, a test has to call Take first or count the
    // events.
    return PumpUntil(
        [&] { return std::find(events.Seen().begin(), events.Seen().end(), event) != events.Seen().end(); });
  }
  // x and y count from the top left of the widget's client area, as do the coordinates in the
  // recorded events.
  void PointAt(WidgetHandle widget, int x, int y) {
    const contract::ScreenRect area = contract::ClientRectOnScreen(*window, widget);
    contract::MovePointer(area.x + x, area.y + y);
  }

  CMainWindowInterface *window = nullptr;
  WidgetHandle button = nullptr, check = nullptr, edit = nullptr, trackbar = nullptr, combo = nullptr, image = nullptr,
               openGL = nullptr;
};

TEST_F(Input, ButtonClickIsReportedOnce) {
  ClickMiddle(*window, button);
  ASSERT_TRUE(Saw("ButtonPushed button"));
  // Leaves time for a second report, which the exact list below would then show.
  PumpFor(200);
  EXPECT_THAT(events.WithoutMoves(), ElementsAre("ButtonPushed button"));
}

// Input waits in the window system until the pump takes it.
TEST_F(Input, CallbacksComeOnlyFromInsideThePump) {
  const contract::ScreenRect area = contract::ClientRectOnScreen(*window, button);
  contract::MovePointer(area.x + area.width / 2, area.y + area.height / 2);
  contract::PressButton(0);
  contract::ReleaseButton(0);
  // Nothing pumps during this sleep, so a callback made from anywhere else would already be in the
  // list checked next.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_THAT(events.Take(), IsEmpty());
  EXPECT_TRUE(Saw("ButtonPushed button"));
}

TEST_F(Input, NullCallbackStopsTheEvents) {
  // The recorder itself stays alive and readable, so an empty list shows that the window stopped
  // calling it.
  window->SetEventCallback(nullptr);
  ClickMiddle(*window, button);
  ClickMiddle(*window, check);
  ClickAt(*window, image, 5, 5);
  PumpFor(400);
  EXPECT_THAT(events.Take(), IsEmpty());
  int checked = 0;
  window->GetValue(check, checked);
  EXPECT_EQ(checked, 1) << "the click itself still reached the check box";
}

// The number is the state after the click: the box starts unchecked, so the first click gives 1
// and the second 0.
TEST_F(Input, CheckBoxReportsItsStateAfterEachToggle) {
  ClickMiddle(*window, check);
  ASSERT_TRUE(Saw("ValueChanged check 1"));
  ClickMiddle(*window, check);
  ASSERT_TRUE(Saw("ValueChanged check 0"));
  EXPECT_THAT(events.WithoutMoves(), ElementsAre("ValueChanged check 1", "ValueChanged check 0"));
}

TEST_F(Input, TextEditReportsEveryChangeWithMinusOne) {
  ClickMiddle(*window, edit);
  PumpFor(100);
  Type(Key::eA);
  Type(Key::eDigit1);
  // Both reports have the same text, so Saw would be content with the first one; the count waits
  // for both. The pump after it gives an unwanted third time to show up.
  ASSERT_TRUE(PumpUntil([&] { return events.WithoutMoves().size() >= 2; }));
  PumpFor(100);
  EXPECT_THAT(events.WithoutMoves(), ElementsAre("ValueChanged edit -1", "ValueChanged edit -1"));
  char text[16];
  window->GetText(edit, text, sizeof text);
  EXPECT_STREQ(text, "a1");
}

// The slider reports its position while it is dragged, before the release.
TEST_F(Input, TrackbarReportsPositionsWhileDragged) {
  events.Ignore(nullptr);
  const contract::ScreenRect thumb = contract::TrackbarThumbOnScreen(*window, trackbar);
  const int x = thumb.x + thumb.width / 2, y = thumb.y + thumb.height / 2;
  contract::MovePointer(x, y);
  PumpFor(50);
  contract::PressButton(0);
  // Ten steps of 8 pixels take the pointer 80 pixels to the right of the thumb's middle.
  for (int step = 1; step <= 10; ++step) {
    contract::MovePointer(x + 8 * step, y);
    PumpFor(30);
  }
  PumpFor(200);
  int position = 0;
  // The position reached depends on how the window system scales the slider, so the test reads it
  // back and expects a report of that value instead of a fixed number.
  window->GetValue(trackbar, position);
  EXPECT_GT(position, 0);
  EXPECT_THAT(events.Seen(), Contains("ValueChanged trackbar " + std::to_string(position)))
      << "no report before the release";
  // Comes after the checks, so the reports they found cannot stem from the release.
  contract::ReleaseButton(0);
  PumpFor(200);
}

// Programmatic positions are reported when the slider is next drawn, from
// inside the pump.
TEST_F(Input, TrackbarSetValueIsReportedAtTheNextDraw) {
  events.Ignore(nullptr);
  window->SetValue(trackbar, 70);
  // Must stay before any pumping: it shows that SetValue does not call back by itself.
  EXPECT_THAT(events.Take(), IsEmpty());
  EXPECT_TRUE(Saw("ValueChanged trackbar 70"));
}

TEST_F(Input, ComboBoxReportsTheSelectedIndex) {
  ClickMiddle(*window, combo);
  // Gives the list time to open before the keys arrive. Down then moves from item 0 to item 1 and
  // Return accepts it.
  PumpFor(500);
  Type(Key::eDown);
  PumpFor(100);
  Type(Key::eReturn);
  ASSERT_TRUE(Saw("ValueChanged combo 1"));
  int value = 0;
  window->GetValue(combo, value);
  EXPECT_EQ(value, 1);
}

// A click without a move is a point: press, the point, then the release.
TEST_F(Input, ImageWindowClickReportsThePoint) {
  ClickAt(*window, image, 5, 6);
  // The release is the last event of a click, so once it is seen the list can be checked in full.
  ASSERT_TRUE(Saw("MouseUp image 0 5 6"));
  EXPECT_THAT(events.WithoutMoves(),
              ElementsAre("MouseDown image 0 5 6", "PointClicked image 5 6", "MouseUp image 0 5 6"));
  EXPECT_THAT(events.Seen(), Contains("MouseMove image 5 6"));
}

TEST_F(Input, ImageWindowDragReportsTheSpannedRectangle) {
  PointAt(image, 10, 20);
  PumpFor(50);
  contract::PressButton(0);
  PumpFor(50);
  for (int step = 1; step <= 4; ++step) {
    // The last step is at (10 - 4, 20 + 5 * 4) = (6, 40). The drag runs leftwards, so the
    // rectangle 6 20 10 40 shows that the corners are sorted into minimum and maximum, not given
    // as start and end.
    PointAt(image, 10 - step, 20 + 5 * step);
    PumpFor(30);
  }
  contract::ReleaseButton(0);
  ASSERT_TRUE(Saw("MouseUp image 0 6 40"));
  EXPECT_THAT(events.WithoutMoves(),
              ElementsAre("MouseDown image 0 10 20", "RectSelected image 6 20 10 40", "MouseUp image 0 6 40"));
}

// Beyond the picture the selection stays at the last pixel inside it.
TEST_F(Input, DragBeyondThePictureEndsAtItsLastPixel) {
  PointAt(image, 100, 80);
  PumpFor(50);
  contract::PressButton(0);
  PumpFor(50);
  PointAt(image, 119, 89);
  PumpFor(50);
  // Only the selection is held to the picture, whose last pixel is (119, 89); MouseUp still
  // reports the true pointer position.
  PointAt(image, 140, 110);  // inside the window, outside the 120x90 picture
  PumpFor(50);
  contract::ReleaseButton(0);
  ASSERT_TRUE(Saw("MouseUp image 0 140 110"));
  EXPECT_THAT(events.WithoutMoves(),
              ElementsAre("MouseDown image 0 100 80", "RectSelected image 100 80 119 89", "MouseUp image 0 140 110"));
}

// Unlike button 0, button 1 gives no PointClicked on the image window, which the exact list shows.
TEST_F(Input, RightAndMiddleButtonsAreNumbered) {
  ClickAt(*window, image, 30, 40, 1);
  ASSERT_TRUE(Saw("MouseUp image 1 30 40"));
  ClickAt(*window, openGL, 7, 8, 2);
  ASSERT_TRUE(Saw("MouseUp gl 2 7 8"));
  EXPECT_THAT(events.WithoutMoves(), ElementsAre("MouseDown image 1 30 40", "MouseUp image 1 30 40",
                                                 "MouseDown gl 2 7 8", "MouseUp gl 2 7 8"));
}

// Dragging over an OpenGL window reports moves but no selection.
TEST_F(Input, OpenGLWindowReportsTheMouseButNoSelection) {
  PointAt(openGL, 10, 10);
  PumpFor(50);
  contract::PressButton(0);
  PumpFor(50);
  PointAt(openGL, 40, 30);
  PumpFor(50);
  contract::ReleaseButton(0);
  ASSERT_TRUE(Saw("MouseUp gl 0 40 30"));
  EXPECT_THAT(events.Seen(), Contains("MouseMove gl 40 30"));
  // The exact list rules out both RectSelected and PointClicked.
  EXPECT_THAT(events.WithoutMoves(), ElementsAre("MouseDown gl 0 10 10", "MouseUp gl 0 40 30"));
}

// expected is the character that the key callbacks should carry, with 0 for a key that produces
// none.
struct KeyCase {
  const char *name;
  Key key;
  bool shift;
  char expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const KeyCase &key, std::ostream *out) { *out << key.name; }

class KeyInput : public Input, public ::testing::WithParamInterface<KeyCase> {};

// A press gives the window the keyboard focus; keys then report the one
// character they produce, or 0.
TEST_P(KeyInput, KeysReportTheirCharacterToTheFocusedWindow) {
  const KeyCase &key = GetParam();
  for (auto [widget, name] : {std::pair{image, "image"}, std::pair{openGL, "gl"}}) {
    // Button 1 sets the focus without starting a selection.
    ClickAt(*window, widget, 50, 50, 1);
    ASSERT_TRUE(Saw(std::string("MouseUp ") + name + " 1 50 50"));
    // Empties the list so that only events from the key press below can match.
    events.Take();
    if (key.shift) contract::PressKey(Key::eShift);
    Type(key.key);
    if (key.shift) contract::ReleaseKey(Key::eShift);
    // to_string takes the char as an int, just as the recorder does: 'A' becomes "65" and '!'
    // becomes "33".
    const std::string code = std::to_string(key.expected);
    ASSERT_TRUE(Saw(std::string("KeyUp ") + name + " " + code)) << name;
    // Contains rather than an exact list, as holding Shift may add key events of its own.
    EXPECT_THAT(events.WithoutMoves(), Contains(std::string("KeyDown ") + name + " " + code)) << name;
  }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Contract, KeyInput,
                         ::testing::Values(KeyCase{"PlainA", Key::eA, false, 'a'},
                                           KeyCase{"ShiftA", Key::eA, true, 'A'},
                                           KeyCase{"ShiftDigit", Key::eDigit1, true, '!'},
                                           KeyCase{"Space", Key::eSpace, false, ' '},
                                           KeyCase{"LeftArrow", Key::eLeft, false, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The state is a sum of bits: Shift and Alt together give 5 and Control adds 2, which makes 7.
TEST_F(Input, ModifierStateIsTheKeysHeldNow) {
  EXPECT_EQ(window->GetModifierKeyState(), 0);
  contract::PressKey(Key::eShift);
  contract::PressKey(Key::eAlt);
  PumpFor(50);
  EXPECT_EQ(window->GetModifierKeyState(), 5);
  contract::PressKey(Key::eControl);
  PumpFor(50);
  EXPECT_EQ(window->GetModifierKeyState(), 7);
  // The keys are pressed in the window system itself, so they have to be let go here or they could
  // stay down for the tests that follow.
  contract::ReleaseKey(Key::eControl);
  contract::ReleaseKey(Key::eAlt);
  contract::ReleaseKey(Key::eShift);
  PumpFor(50);
  EXPECT_EQ(window->GetModifierKeyState(), 0);
}

}  // namespace
