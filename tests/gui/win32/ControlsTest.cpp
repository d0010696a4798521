// The standard controls: how each is created, identified and placed, and
// what the text and value operations do with each kind.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/gui/win32/Win32TestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

using ::testing::ElementsAre;

using Controls = Win32WindowTest;

namespace {

// The system cuts a class name to the 63 characters that fit and ends it; if the call fails, the
// zeroed array gives an empty string.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The result is in screen coordinates, with right and bottom just outside the window, so right
// minus left is the width. The window must exist, since only a successful call fills the
// rectangle.
RECT ScreenRectangle(HWND window) {
  RECT rectangle;
  GetWindowRect(window, &rectangle);
  return rectangle;
}

}  // namespace

// The widgets are made while the table is filled, and a braced list is evaluated from first to
// last, so a row's number is also the order of creation. The combo box in row 5 must therefore
// have index 5 and identifier 6. Moving a row moves the numbers expected of it.
TEST_F(Controls, EachKindIsASystemControlWithItsTextStyleAndIdentifier) {
  auto window = MakeWindow();
  const char *items[] = {"one", "two"};
  struct Expected {
    WidgetHandle widget;
    const char *className;
    const char *text;
    LONG style;
    LONG exStyle;
  } expected[] = {
      {window->AddButton(10, 10, 80, 24, "Push", nullptr), "Button", "Push", WS_CLIPSIBLINGS, 0},
      {window->AddLabel(10, 40, 80, 20, "Caption", nullptr), "Static", "Caption", WS_CLIPSIBLINGS, 0},
      {window->AddCheckBox(10, 70, 80, 20, "Tick", false, nullptr), "Button", "Tick", BS_AUTOCHECKBOX, 0},
      // The edit control turns its border style into an edge of its own.
      {window->AddTextEdit(10, 100, 80, 20, "Typed", nullptr), "Edit", "Typed", 0, WS_EX_STATICEDGE},
      {window->AddTrackbar(10, 130, 150, 30, 0, 10, 1, 5, nullptr), "msctls_trackbar32", "Trackbar", TBS_AUTOTICKS, 0},
      // The combo box hands its scroll bar style on to its list.
      {window->AddComboBox(10, 170, 100, 25, 2, items, 0, nullptr), "ComboBox", "ComboBox", CBS_DROPDOWNLIST, 0},
  };
  for (int index = 0; index < static_cast<int>(std::size(expected)); ++index) {
    const Expected &control = expected[index];
    SCOPED_TRACE(control.className);
    ASSERT_NE(control.widget, nullptr);
    HWND handle = WindowOf(control.widget);
    EXPECT_EQ(FromHandle(control.widget)->index, index);
    EXPECT_EQ(GetDlgCtrlID(handle), index + 1);
    EXPECT_EQ(GetParent(handle), WindowOf(*window));
    // Windows treats class names without regard to case, so the spelling the system returns may
    // differ from the table's.
    EXPECT_EQ(strcasecmp(ClassOf(handle).c_str(), control.className), 0) << ClassOf(handle);
    // A drop-down list answers a text query with its selected item, here "one", so the table's
    // text cannot be compared for it.
    if (control.widget != expected[5].widget) {
      EXPECT_EQ(TextOf(handle), control.text);
    }
    const LONG style = GetWindowLongA(handle, GWL_STYLE);
    // Masking with the wanted bits and comparing with the same bits demands that each of them is
    // set and ignores other styles. The extended style check below also demands that the edge is
    // absent where the table has 0.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | control.style), WS_CHILD | WS_VISIBLE | control.style);
    EXPECT_EQ(GetWindowLongA(handle, GWL_EXSTYLE) & WS_EX_STATICEDGE, control.exStyle);
  }
  // The button type is a number in the low bits, not a set of flags. BS_PUSHBUTTON is 0, so the
  // loop's bit test could not tell it from another type; the whole type field has to be compared.
  EXPECT_EQ(GetWindowLongA(WindowOf(expected[0].widget), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(WindowOf(expected[2].widget), GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(Win32(*window).WidgetCount(), std::size(expected));
}

TEST_F(Controls, ArePlacedInTheirParentsClientArea) {
  auto window = MakeWindow();
  WidgetHandle label = window->AddLabel(30, 40, 200, 100, "Panel", nullptr);
  WidgetHandle inner = window->AddButton(5, 6, 70, 20, "Inner", label);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(GetParent(WindowOf(inner)), WindowOf(label));

  // The button's place is relative to the label, so in the main window's client area it is (35,
  // 46). The sum holds as long as the label has no border that would shift its own client area.
  POINT client = {30 + 5, 40 + 6};
  ClientToScreen(WindowOf(*window), &client);
  const RECT placed = ScreenRectangle(WindowOf(inner));
  EXPECT_EQ(placed.left, client.x);
  EXPECT_EQ(placed.top, client.y);
  EXPECT_EQ(placed.right - placed.left, 70);
  EXPECT_EQ(placed.bottom - placed.top, 20);
}

// Check boxes are reached through the main window and their identifier, and
// dialog-item functions see only its direct children.
TEST_F(Controls, CheckBoxStateGoesThroughTheMainWindow) {
  auto window = MakeWindow();
  WidgetHandle checked = window->AddCheckBox(10, 10, 80, 20, "On", true, nullptr);
  WidgetHandle unchecked = window->AddCheckBox(10, 40, 80, 20, "Off", false, nullptr);
  WidgetHandle label = window->AddLabel(10, 70, 200, 60, "Panel", nullptr);
  WidgetHandle nested = window->AddCheckBox(5, 5, 80, 20, "Nested", true, label);

  // No check box state is -7, so a GetValue that returned true without writing would show.
  int value = -7;
  EXPECT_TRUE(window->GetValue(checked, value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(window->GetValue(unchecked, value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(SendMessageA(WindowOf(checked), BM_GETCHECK, 0, 0), BST_CHECKED);

  EXPECT_TRUE(window->SetValue(unchecked, 42));
  EXPECT_EQ(SendMessageA(WindowOf(unchecked), BM_GETCHECK, 0, 0), BST_CHECKED) << "any non-zero value checks";
  EXPECT_TRUE(window->SetValue(checked, 0));
  EXPECT_TRUE(window->GetValue(checked, value));
  EXPECT_EQ(value, 0);

  // The nested box is the label's child, so a lookup from the main window does not reach it: the
  // initial tick and the later SetValue leave it unchecked. Both calls still return true, and
  // GetValue reads 0.
  EXPECT_EQ(SendMessageA(WindowOf(nested), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(window->SetValue(nested, 1));
  EXPECT_TRUE(window->GetValue(nested, value));
  EXPECT_EQ(value, 0);
}

TEST_F(Controls, TrackbarCarriesItsRangeIn16Bits) {
  auto window = MakeWindow();
  WidgetHandle trackbar = window->AddTrackbar(10, 10, 200, 30, 0, 100, 10, 35, nullptr);
  // The upper end does not fit in 16 bits: 70000 - 65536 = 4464. The lower end, 2, fits and stays
  // as given.
  WidgetHandle wide = window->AddTrackbar(10, 50, 200, 30, 2, 70000, 100, 3000, nullptr);
  HWND handle = WindowOf(trackbar);
  EXPECT_EQ(SendMessageA(handle, TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(SendMessageA(handle, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageA(handle, TBM_GETPAGESIZE, 0, 0), 10);
  // With a range of 0 to 100 and a step of 10 there are 100 / 10 + 1 = 11 ticks. The same step is
  // the page size checked above.
  EXPECT_EQ(SendMessageA(handle, TBM_GETNUMTICS, 0, 0), 11) << "a tick every step, both ends included";
  EXPECT_EQ(SendMessageA(WindowOf(wide), TBM_GETRANGEMIN, 0, 0), 2);
  EXPECT_EQ(SendMessageA(WindowOf(wide), TBM_GETRANGEMAX, 0, 0), 4464) << "70000 cut to its low 16 bits";

  int value = -7;
  EXPECT_TRUE(window->GetValue(trackbar, value));
  EXPECT_EQ(value, 35);
  EXPECT_TRUE(window->SetValue(trackbar, 80));
  EXPECT_TRUE(window->GetValue(trackbar, value));
  EXPECT_EQ(value, 80);
  // True means that the widget has a value to set, not that the number was taken unchanged: 500
  // ends up as 100.
  EXPECT_TRUE(window->SetValue(trackbar, 500));
  EXPECT_TRUE(window->GetValue(trackbar, value));
  EXPECT_EQ(value, 100) << "the trackbar keeps its position inside the range";
}

TEST_F(Controls, ComboBoxIsTwiceItsWidthHighAndKeepsItemOrder) {
  auto window = MakeWindow();
  const char *items[] = {"zeta", "alpha", "mu"};
  WidgetHandle combo;
  {
    // The recorder lives only for this block, so the size it gives is the one asked for when this
    // combo box was created. A width of 100 asks for a height of 200, whatever the 25 passed in;
    // that height includes the list.
    CreationSizeRecorder creation;
    combo = window->AddComboBox(10, 10, 100, 25, 3, items, 2, nullptr);
    EXPECT_EQ(creation.FirstRequested().cx, 100);
    EXPECT_EQ(creation.FirstRequested().cy, 200);
  }
  WidgetHandle empty = window->AddComboBox(10, 50, 80, 25, 0, nullptr, 0, nullptr);
  HWND handle = WindowOf(combo);

  // The closed control is as wide as asked and as high as its selection
  // field; the list drops down below it.
  const RECT closed = ScreenRectangle(handle);
  EXPECT_EQ(closed.right - closed.left, 100);
  EXPECT_LT(closed.bottom - closed.top, 200);
  // This message gives the rectangle of the control with its list down, in screen coordinates,
  // without the list having to be open.
  RECT dropped = {};
  SendMessageA(handle, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.right - dropped.left, 100);
  EXPECT_GT(dropped.bottom - dropped.top, closed.bottom - closed.top);

  ASSERT_EQ(SendMessageA(handle, CB_GETCOUNT, 0, 0), 3);
  for (int item = 0; item < 3; ++item) {
    // CB_GETLBTEXT takes no buffer size, so the array must hold the longest item and its
    // terminator; "alpha" needs 6 of the 16 bytes.
    char text[16] = {};
    SendMessageA(handle, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
    // The items are deliberately out of alphabetical order: a sorting list would return "alpha"
    // first instead of "zeta".
    EXPECT_STREQ(text, items[item]);
  }
  int value = -7;
  EXPECT_TRUE(window->GetValue(combo, value));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(window->SetValue(combo, 0));
  EXPECT_TRUE(window->GetValue(combo, value));
  EXPECT_EQ(value, 0);

  EXPECT_EQ(SendMessageA(WindowOf(empty), CB_GETCOUNT, 0, 0), 0);
  EXPECT_TRUE(window->GetValue(empty, value));
  // With no items there is nothing to select, even though selection 0 was asked for. GetValue
  // still succeeds and gives -1, the system's answer for no selection.
  EXPECT_EQ(value, -1);
}

TEST_F(Controls, TextIsReadAndWrittenAndCutToTheBuffer) {
  auto window = MakeWindow();
  const WidgetHandle widgets[] = {
      window->AddButton(10, 10, 80, 24, "Button", nullptr),
      window->AddLabel(10, 40, 80, 20, "Label", nullptr),
      window->AddCheckBox(10, 70, 80, 20, "Check", false, nullptr),
      window->AddTextEdit(10, 100, 80, 20, "Edit", nullptr),
  };
  for (WidgetHandle widget : widgets) {
    char buffer[32];
    // The filler leaves no terminator in the buffer, so a GetText that failed to end its text
    // would show in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(window->SetText(widget, "Replaced text"));
    EXPECT_EQ(TextOf(WindowOf(widget)), "Replaced text");
    ASSERT_TRUE(window->GetText(widget, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Replaced text");
    // The size counts the terminator: 5 leaves room for the four characters "Repl", and 1 for the
    // terminator alone. In the last call the buffer still holds "Repl", so an empty string proves
    // that the terminator was written.
    ASSERT_TRUE(window->GetText(widget, buffer, 5));
    EXPECT_STREQ(buffer, "Repl");
    ASSERT_TRUE(window->GetText(widget, buffer, 1));
    EXPECT_STREQ(buffer, "");
  }
}

TEST_F(Controls, ShowAndHideAffectOnlyTheirWindow) {
  auto window = MakeWindow();
  WidgetHandle first = window->AddButton(10, 10, 80, 24, "First", nullptr);
  WidgetHandle second = window->AddButton(10, 40, 80, 24, "Second", nullptr);
  // IsWindowVisible is true only if the parents are visible too. While the main window is hidden
  // it says nothing about a button's own state, so the button's style is checked instead.
  EXPECT_FALSE(IsWindowVisible(WindowOf(*window)));
  EXPECT_TRUE(HasVisibleStyle(WindowOf(first)));

  // A null widget stands for the main window itself, in Show as in Hide.
  window->Show(nullptr);
  EXPECT_TRUE(IsWindowVisible(WindowOf(*window)));
  EXPECT_TRUE(IsWindowVisible(WindowOf(first)));
  window->Hide(first);
  EXPECT_FALSE(HasVisibleStyle(WindowOf(first)));
  EXPECT_TRUE(HasVisibleStyle(WindowOf(second)));
  EXPECT_TRUE(IsWindowVisible(WindowOf(*window)));
  window->Show(first);
  EXPECT_TRUE(IsWindowVisible(WindowOf(first)));
  window->Hide(nullptr);
  EXPECT_FALSE(IsWindowVisible(WindowOf(*window)));
  // Hiding the main window leaves the button's own style alone, so the button reappears with its
  // parent.
  EXPECT_TRUE(HasVisibleStyle(WindowOf(first)));
}

// Each kind of creation failure is reported with its text and uses up no
// index: the next widget still gets the position and identifier that the
// failed one would have had.
struct FailureCase {
  const char *name;
  // Lambdas without captures convert to this plain function pointer. The test calls it twice,
  // first with creation blocked and then with it allowed.
  WidgetHandle (*add)(CMainWindowInterface &window);
  const char *text;
};
// GoogleTest finds this overload by argument type and prints the name in place of the structure's
// raw bytes.
void PrintTo(const FailureCase &failure, std::ostream *out) { *out << failure.name; }

class ControlCreationFailure : public Win32WindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ControlCreationFailure, IsReportedAndUsesUpNoIndex) {
  auto window = MakeWindow();
  // The label takes index 0 and identifier 1, so the first widget made after the failure must get
  // index 1 and identifier 2.
  window->AddLabel(10, 10, 80, 20, "Before", nullptr);
  {
    // The block ends the blocker's life before the same kind of widget is added again, so that
    // second attempt can succeed.
    WindowCreationBlocker blocker;
    EXPECT_EQ(GetParam().add(*window), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure(GetParam().text)));
  EXPECT_EQ(Win32(*window).WidgetCount(), 1u);
  WidgetHandle next = GetParam().add(*window);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(FromHandle(next)->index, 1);
  EXPECT_EQ(GetDlgCtrlID(WindowOf(next)), 2);
}

// The items stand at namespace scope because the lambdas in the table capture nothing and can name
// only objects with static storage.
const char *const kItems[] = {"a", "b"};

const FailureCase kFailures[] = {
    {"Button", [](CMainWindowInterface &w) { return w.AddButton(0, 0, 50, 20, "b", nullptr); },
     "Couldn't create button."},
    {"Label", [](CMainWindowInterface &w) { return w.AddLabel(0, 0, 50, 20, "l", nullptr); }, "Couldn't create label."},
    {"CheckBox", [](CMainWindowInterface &w) { return w.AddCheckBox(0, 0, 50, 20, "c", true, nullptr); },
     "Couldn't create check box."},
    {"TextEdit", [](CMainWindowInterface &w) { return w.AddTextEdit(0, 0, 50, 20, "t", nullptr); },
     "Couldn't create text edit."},
    {"Trackbar", [](CMainWindowInterface &w) { return w.AddTrackbar(0, 0, 100, 30, 0, 9, 1, 4, nullptr); },
     "Couldn't create text edit."},
    {"ComboBox", [](CMainWindowInterface &w) { return w.AddComboBox(0, 0, 60, 20, 2, kItems, 1, nullptr); },
     "Couldn't create text edit."},
};

INSTANTIATE_TEST_SUITE_P(Win32, ControlCreationFailure, ::testing::ValuesIn(kFailures), kivotest::CaseName());

// Keys are pressed through the system's input queue, which is what the
// asynchronous key state reflects.
TEST_F(Controls, ModifierKeyStateIsTheKeysHeldNow) {
  auto window = MakeWindow();
  KeyInputSink sink;
  // Each key pressed here is released before the test ends. The checks are EXPECT, not ASSERT, so
  // a failed one does not skip the releases and leave a key held down in the system.
  const auto press = [](BYTE key, bool down) { keybd_event(key, 0, down ? 0 : KEYEVENTF_KEYUP, 0); };
  EXPECT_EQ(window->GetModifierKeyState(), 0);
  press(VK_SHIFT, true);
  press(VK_MENU, true);
  // The state is a sum of bits: Shift is 1, Control 2 and Alt 4. Shift with Alt gives 5; once
  // Control is down and Alt is up, it is 3.
  EXPECT_EQ(window->GetModifierKeyState(), 5);
  press(VK_CONTROL, true);
  press(VK_MENU, false);
  EXPECT_EQ(window->GetModifierKeyState(), 3);
  press(VK_SHIFT, false);
  press(VK_CONTROL, false);
  EXPECT_EQ(window->GetModifierKeyState(), 0);
}

TEST_F(Controls, OperationsRefuseKindsTheyDoNotServe) {
  auto window = MakeWindow();
  const char *items[] = {"a"};
  const struct {
    const char *name;
    WidgetHandle widget;
    bool hasText;
    bool hasValue;
  } cases[] = {
      {"button", window->AddButton(10, 10, 80, 24, "b", nullptr), true, false},
      {"label", window->AddLabel(10, 40, 80, 20, "l", nullptr), true, false},
      {"check box", window->AddCheckBox(10, 70, 80, 20, "c", true, nullptr), true, true},
      {"text edit", window->AddTextEdit(10, 100, 80, 20, "t", nullptr), true, false},
      {"trackbar", window->AddTrackbar(10, 130, 150, 30, 0, 9, 1, 4, nullptr), false, true},
      {"combo box", window->AddComboBox(10, 170, 80, 20, 1, items, 0, nullptr), false, true},
      {"null", nullptr, false, false},
  };
  for (const auto &widget : cases) {
    SCOPED_TRACE(widget.name);
    // The text is noted first, so that a refused SetText can be shown to have left the window
    // unchanged. The null row has no window to ask.
    const std::string before = widget.widget != nullptr ? TextOf(WindowOf(widget.widget)) : "";
    char buffer[16] = "untouched";
    EXPECT_EQ(window->GetText(widget.widget, buffer, sizeof buffer), widget.hasText);
    if (!widget.hasText) {
      EXPECT_STREQ(buffer, "untouched");
    }
    EXPECT_EQ(window->SetText(widget.widget, "new"), widget.hasText);
    if (!widget.hasText && widget.widget != nullptr) {
      EXPECT_EQ(TextOf(WindowOf(widget.widget)), before);
    }

    // A refused GetValue must leave the caller's variable as it was, just as a refused GetText
    // leaves the buffer.
    int value = -7;
    EXPECT_EQ(window->GetValue(widget.widget, value), widget.hasValue);
    if (!widget.hasValue) {
      EXPECT_EQ(value, -7);
    }
    // Zero is valid for each kind that has a value: it unticks the check box, is the trackbar's
    // lower end and selects the combo box's only item.
    EXPECT_EQ(window->SetValue(widget.widget, 0), widget.hasValue);
  }
}
