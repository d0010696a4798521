// What the contracts promise of the standard controls, whatever the window
// system: which operations each kind accepts, what the values and texts read
// back, how trackbars keep their positions inside their ranges, and where
// the widgets sit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/gui/contract/ContractFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One widget of every kind in a hidden main window, the kind as its index.
class EveryKind : public ContractTest {
 protected:
  // The base SetUp comes first because it captures failures and makes the application handler. The
  // initial states set here, such as the checked box, trackbar position 30 and combo box item 1,
  // are what the read-back test expects.
  void SetUp() override {
    ContractTest::SetUp();
    CMainWindowInterface &window = MakeWindow();
    const char *items[] = {"zero", "one", "two"};
    // The enumerators of WidgetKind serve as indices here, so each must stay below the array's
    // size of 8.
    widgets[eImageWindow] = window.AddImageWindow(0, 0, 40, 30, nullptr);
    widgets[eButton] = window.AddButton(50, 0, 60, 24, "Button", nullptr);
    widgets[eLabel] = window.AddLabel(120, 0, 60, 24, "Label", nullptr);
    widgets[eCheckBox] = window.AddCheckBox(190, 0, 80, 24, "Check", true, nullptr);
    widgets[eTextEdit] = window.AddTextEdit(0, 40, 100, 24, "Edit", nullptr);
    widgets[eTrackbar] = window.AddTrackbar(110, 40, 150, 40, 0, 100, 10, 30, nullptr);
    widgets[eComboBox] = window.AddComboBox(0, 90, 100, 25, 3, items, 1, nullptr);
    widgets[eOpenGLWindow] = window.AddOpenGLWindow(110, 90, 40, 30, nullptr);
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can rely
    // on all the handles being non-null.
    for (WidgetHandle widget : widgets) ASSERT_NE(widget, nullptr);
  }
  CMainWindowInterface &Window() { return *windows.front(); }

  WidgetHandle widgets[8] = {};
};

// Each flag covers the operations of one group: text for GetText and SetText, value for GetValue
// and SetValue, image for SetImage, openGL for MakeCurrent and SwapBuffers. A case expects true
// from a whole group or false from it.
struct Acceptance {
  const char *name;
  WidgetKind kind;
  bool text, value, image, openGL;
};
// Makes GoogleTest show the case's name in its output instead of the bytes of the struct.
void PrintTo(const Acceptance &acceptance, std::ostream *out) { *out << acceptance.name; }

// EveryKind already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KindTable : public EveryKind, public ::testing::WithParamInterface<Acceptance> {};

// Each operation serves the kinds of the contract's table and refuses every
// other kind, leaving the output untouched.
TEST_P(KindTable, OperationsServeExactlyTheirKinds) {
  const Acceptance &expected = GetParam();
  WidgetHandle widget = widgets[expected.kind];
  // The buffer and the number below start with recognizable contents, so a refused call that still
  // writes to its output is noticed.
  char buffer[32] = "untouched";
  EXPECT_EQ(Window().GetText(widget, buffer, sizeof buffer), expected.text);
  if (!expected.text) {
    EXPECT_STREQ(buffer, "untouched");
  }
  int value = -12345;
  EXPECT_EQ(Window().GetValue(widget, value), expected.value);
  if (!expected.value) {
    EXPECT_EQ(value, -12345);
  }
  CRasterImage picture(4, 3, eGray8);
  // Twelve bytes are 4 by 3 pixels of one byte each. The shade does not matter here, since only
  // the acceptance of the image is checked.
  std::memset(picture.pixels, 90, 12);
  EXPECT_EQ(Window().SetImage(widget, picture), expected.image);
  // The context is made current before the buffers are swapped, the order in which a program draws
  // and presents.
  EXPECT_EQ(Window().MakeCurrent(widget), expected.openGL);
  EXPECT_EQ(Window().SwapBuffers(widget), expected.openGL);
  EXPECT_EQ(Window().SetValue(widget, 1), expected.value);
  // Only the return value counts here; that a new text really arrives is checked by
  // SetTextReplacesEachKindsText.
  EXPECT_EQ(Window().SetText(widget, "new"), expected.text);
}

// The check box is the only kind with both a text and a value; the trackbar and the combo box have
// a value but no text. The lambda turns the names into parts of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Contract, KindTable,
                         ::testing::Values(Acceptance{"ImageWindow", eImageWindow, false, false, true, false},
                                           Acceptance{"Button", eButton, true, false, false, false},
                                           Acceptance{"Label", eLabel, true, false, false, false},
                                           Acceptance{"CheckBox", eCheckBox, true, true, false, false},
                                           Acceptance{"TextEdit", eTextEdit, true, false, false, false},
                                           Acceptance{"Trackbar", eTrackbar, false, true, false, false},
                                           Acceptance{"ComboBox", eComboBox, false, true, false, false},
                                           Acceptance{"OpenGLWindow", eOpenGLWindow, false, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Refusal means false and untouched outputs: the buffer must still read "keep" and the number must
// still be 7 after all seven calls.
TEST_F(EveryKind, NullHandleIsRefusedByEveryWidgetOperation) {
  char buffer[8] = "keep";
  int value = 7;
  CRasterImage picture(2, 2, eGray8);
  EXPECT_FALSE(Window().GetText(nullptr, buffer, sizeof buffer));
  EXPECT_FALSE(Window().SetText(nullptr, "x"));
  EXPECT_FALSE(Window().SetImage(nullptr, picture));
  EXPECT_FALSE(Window().GetValue(nullptr, value));
  EXPECT_FALSE(Window().SetValue(nullptr, 1));
  EXPECT_FALSE(Window().SwapBuffers(nullptr));
  EXPECT_FALSE(Window().MakeCurrent(nullptr));
  EXPECT_STREQ(buffer, "keep");
  EXPECT_EQ(value, 7);
}

TEST_F(EveryKind, InitialTextsAndValuesReadBack) {
  char text[32];
  // std::pair turns each literal into a const char pointer, so the four pairs share one type
  // although the texts differ in length.
  for (auto [kind, initial] : {std::pair{eButton, "Button"}, std::pair{eLabel, "Label"}, std::pair{eCheckBox, "Check"},
                               std::pair{eTextEdit, "Edit"}}) {
    ASSERT_TRUE(Window().GetText(widgets[kind], text, sizeof text));
    EXPECT_STREQ(text, initial);
  }
  int value = 0;
  // The same variable is read three times, and each expected value differs from the one left
  // before it (0, then 1, 30, 1). A call that wrote nothing would be noticed.
  Window().GetValue(widgets[eCheckBox], value);
  EXPECT_EQ(value, 1);
  Window().GetValue(widgets[eTrackbar], value);
  EXPECT_EQ(value, 30);
  Window().GetValue(widgets[eComboBox], value);
  EXPECT_EQ(value, 1);
}

// The text is cut to the buffer, terminating NUL included.
TEST_F(EveryKind, GetTextCutsToTheBuffer) {
  ASSERT_TRUE(Window().SetText(widgets[eLabel], "Threshold = 39"));
  char text[32];
  // The text has 14 characters, so 15 is the smallest buffer that holds it whole. Size 1 leaves
  // room for the NUL alone and gives an empty text, 2 gives "T", 10 gives "Threshold", and 32 has
  // room to spare.
  for (int size : {1, 2, 10, 15, 32}) {
    // Overwrites the result of the previous size, so that old text cannot pass for a new one.
    std::memset(text, 'z', sizeof text);
    ASSERT_TRUE(Window().GetText(widgets[eLabel], text, size));
    EXPECT_EQ(std::string(text), std::string("Threshold = 39").substr(0, size - 1)) << "buffer size " << size;
  }
}

TEST_F(EveryKind, SetTextReplacesEachKindsText) {
  char text[32];
  // These are the four kinds that the table above marks as having a text.
  for (WidgetKind kind : {eButton, eLabel, eCheckBox, eTextEdit}) {
    ASSERT_TRUE(Window().SetText(widgets[kind], "Show Result"));
    ASSERT_TRUE(Window().GetText(widgets[kind], text, sizeof text));
    EXPECT_STREQ(text, "Show Result") << "kind " << kind;
  }
}

// The trackbar is created with minimum, maximum and initial, then moved to set; expected is the
// position read back.
struct ClampCase {
  const char *name;
  int minimum, maximum, initial, set, expected;
};
void PrintTo(const ClampCase &clamp, std::ostream *out) { *out << clamp.name; }

// Builds on ContractTest rather than EveryKind because each case needs a trackbar with a range of
// its own.
class TrackbarRange : public ContractTest, public ::testing::WithParamInterface<ClampCase> {};

// Positions stay inside the range, which the window systems keep as two
// signed 16-bit numbers.
TEST_P(TrackbarRange, PositionsAreClampedToTheRange) {
  const ClampCase &clamp = GetParam();
  CMainWindowInterface &window = MakeWindow();
  WidgetHandle trackbar = window.AddTrackbar(10, 10, 150, 40, clamp.minimum, clamp.maximum, 1, clamp.initial, nullptr);
  int value = 0;
  // A position outside the range is still accepted with true; it is moved to the nearest end, not
  // refused.
  ASSERT_TRUE(window.SetValue(trackbar, clamp.set));
  ASSERT_TRUE(window.GetValue(trackbar, value));
  EXPECT_EQ(value, clamp.expected);
}

// In the last case 70000 does not fit 16 bits: 70000 - 65536 = 4464 is what remains of the
// maximum, and the position reads back as 4464. In the others the nearest end wins, so 300 in 0 to
// 255 becomes 255 and -20 in -10 to 10 becomes -10.
INSTANTIATE_TEST_SUITE_P(Contract, TrackbarRange,
                         ::testing::Values(ClampCase{"InsideRange", 0, 255, 39, 100, 100},
                                           ClampCase{"AboveMaximum", 0, 255, 39, 300, 255},
                                           ClampCase{"BelowMinimum", 0, 10, 3, -5, 0},
                                           ClampCase{"NegativeMinimum", -10, 10, 0, -20, -10},
                                           ClampCase{"MaximumCutTo16Bits", 0, 70000, 0, 70000, 4464}),
                         [](const auto &info) { return std::string(info.param.name); });

// The starting position is held to the range just like a later SetValue: 50 in 0 to 10 starts at
// 10, and 0 in 5 to 10 starts at 5.
TEST_F(ContractTest, InitialTrackbarPositionIsClamped) {
  CMainWindowInterface &window = MakeWindow();
  WidgetHandle high = window.AddTrackbar(10, 10, 150, 40, 0, 10, 1, 50, nullptr);
  WidgetHandle low = window.AddTrackbar(10, 60, 150, 40, 5, 10, 1, 0, nullptr);
  int value = 0;
  window.GetValue(high, value);
  EXPECT_EQ(value, 10);
  window.GetValue(low, value);
  EXPECT_EQ(value, 5);
}

TEST_F(ContractTest, ComboBoxSelectionsAndNoSelection) {
  CMainWindowInterface &window = MakeWindow();
  const char *items[] = {"a", "b", "c"};
  // With a count of 0 the box has no items, although the array passed along is not empty.
  WidgetHandle empty = window.AddComboBox(10, 10, 100, 25, 0, items, 0, nullptr);
  WidgetHandle combo = window.AddComboBox(10, 50, 100, 25, 3, items, 2, nullptr);
  WidgetHandle none = window.AddComboBox(10, 90, 100, 25, 3, items, -1, nullptr);
  // 99 is no possible answer for these boxes, so a first call that wrote nothing would show.
  int value = 99;
  window.GetValue(empty, value);
  EXPECT_EQ(value, -1);
  window.GetValue(combo, value);
  EXPECT_EQ(value, 2);
  window.GetValue(none, value);
  EXPECT_EQ(value, -1);
  // Index 3 is one past the last item and clears the selection, as -1 does. Valid indices come in
  // between, so both clearing steps start from a selected item and have something to change.
  for (auto [set, expected] : {std::pair{0, 0}, std::pair{3, -1}, std::pair{1, 1}, std::pair{-1, -1}}) {
    window.SetValue(combo, set);
    window.GetValue(combo, value);
    EXPECT_EQ(value, expected) << "after SetValue " << set;
  }
}

TEST_F(ContractTest, CheckBoxStartsAsAskedAndTakesAnyNonzeroAsChecked) {
  CMainWindowInterface &window = MakeWindow();
  WidgetHandle unchecked = window.AddCheckBox(10, 10, 100, 24, "Off", false, nullptr);
  // The start value 5 is neither 0 nor 1, so the 0 read back must come from the call.
  int value = 5;
  window.GetValue(unchecked, value);
  EXPECT_EQ(value, 0);
  // Whatever nonzero number goes in, 1 comes back: -3 is stored as checked, not as a number.
  window.SetValue(unchecked, -3);
  window.GetValue(unchecked, value);
  EXPECT_EQ(value, 1);
  window.SetValue(unchecked, 0);
  window.GetValue(unchecked, value);
  EXPECT_EQ(value, 0);
}

TEST_F(ContractTest, ProgrammaticChangesReportNothing) {
  CMainWindowInterface &window = MakeWindow();
  const char *items[] = {"a", "b"};
  WidgetHandle check = window.AddCheckBox(10, 10, 100, 24, "Check", false, nullptr);
  WidgetHandle edit = window.AddTextEdit(10, 40, 100, 24, "", nullptr);
  WidgetHandle combo = window.AddComboBox(10, 70, 100, 25, 2, items, 0, nullptr);
  // Each of these calls changes something: the box from unchecked to checked, the text from empty
  // to filled, the selection from item 0 to item 1. A control that reports such changes by itself
  // would have cause to do so here.
  window.SetValue(check, 1);
  window.SetText(edit, "typed by the program");
  window.SetValue(combo, 1);
  // Take is called twice because a callback can come in two ways: directly from inside the
  // setters, which shows here, or from a queued notification, which only arrives during the
  // pumping below.
  EXPECT_THAT(events.Take(), IsEmpty()) << "callbacks outside the pump";
  PumpFor(200);
  EXPECT_THAT(events.Take(), IsEmpty());
}

// Client areas and widgets have exactly the sizes asked for, at the
// positions asked for in their parent's client area.
TEST_F(ContractTest, LayoutIsPixelExact) {
  CMainWindowInterface &window = MakeWindow(400, 300);
  struct Placed {
    WidgetHandle widget;
    int x, y, width, height;
  };
  // The numbers after each call repeat its position and size, so a change to one must be made to
  // the other. The image window ends at 100 + 200 = 300, exactly at the bottom of the client area.
  const Placed placed[] = {
      {window.AddImageWindow(0, 100, 320, 200, nullptr), 0, 100, 320, 200},
      {window.AddLabel(10, 10, 150, 30, "Threshold", nullptr), 10, 10, 150, 30},
      {window.AddTrackbar(10, 50, 150, 40, 0, 255, 16, 39, nullptr), 10, 50, 150, 40},
      {window.AddButton(330, 30, 60, 40, "Show", nullptr), 330, 30, 60, 40},
      {window.AddCheckBox(170, 10, 100, 30, "Check", false, nullptr), 170, 10, 100, 30},
      {window.AddTextEdit(170, 50, 100, 30, "", nullptr), 170, 50, 100, 30},
      {window.AddOpenGLWindow(330, 100, 60, 50, nullptr), 330, 100, 60, 50},
  };
  // Positions are read from the screen, so the window has to be there first.
  ShowAndWait(window);
  const contract::ScreenRect client = contract::ClientRectOnScreen(window, nullptr);
  EXPECT_EQ(client.width, 400);
  EXPECT_EQ(client.height, 300);
  for (const Placed &p : placed) {
    const contract::ScreenRect rect = contract::ClientRectOnScreen(window, p.widget);
    // Subtracting the client area's origin makes the check independent of where the window was
    // placed and how thick its border is. With the client area at 44, 73, a label at 54, 83 gives
    // the expected 10, 10.
    EXPECT_EQ(rect.x - client.x, p.x);
    EXPECT_EQ(rect.y - client.y, p.y);
    EXPECT_EQ(rect.width, p.width);
    EXPECT_EQ(rect.height, p.height);
  }
}

}  // namespace
