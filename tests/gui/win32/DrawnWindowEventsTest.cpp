// Keys and the mouse over the windows the system draws itself, image and
// OpenGL windows: which callbacks they give, with what arguments and in what
// order, and where the keyboard focus goes.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/gui/win32/Win32TestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A hidden main window with a button, an image window and an OpenGL window.
class DrawnWindowEvents : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    window = MakeWindow();
    window->SetEventCallback(&events);
    button = window->AddButton(250, 10, 60, 24, "Other", nullptr);
    image = window->AddImageWindow(10, 10, 100, 80, nullptr);
    openGL = window->AddOpenGLWindow(10, 100, 100, 80, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(openGL, nullptr);
    events.Name(image, "image");
    events.Name(openGL, "gl");
  }
  void TearDown() override {
    window.reset();
    Win32WindowTest::TearDown();
  }

  static void SetShift(bool held) {
    BYTE state[256] = {};
    if (held) state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
  }

  EventRecorder events;
  std::unique_ptr<CMainWindowInterface> window;
  WidgetHandle button = nullptr, image = nullptr, openGL = nullptr;
};

struct KeyCase {
  const char *name;
  UINT virtualKey;
  bool shift;
  char expected;
};
void PrintTo(const KeyCase &key, std::ostream *out) { *out << key.name; }

class KeyTranslation : public DrawnWindowEvents, public ::testing::WithParamInterface<KeyCase> {};

// The key is the one character it produces with the thread's keyboard state
// (a US layout here), or 0 for keys that produce none.
TEST_P(KeyTranslation, ReportsTheCharacterTheKeyProduces) {
  const KeyCase &key = GetParam();
  SetShift(key.shift);
  for (WidgetHandle target : {image, openGL}) {
    SendMessageA(WindowOf(target), WM_KEYDOWN, key.virtualKey, 1);
    SendMessageA(WindowOf(target), WM_KEYUP, key.virtualKey, 0xC0000001);
  }
  SetShift(false);
  const std::string code = std::to_string(key.expected);
  EXPECT_THAT(events.Take(),
              ElementsAre("KeyDown image " + code, "KeyUp image " + code, "KeyDown gl " + code, "KeyUp gl " + code));
}

const KeyCase kKeys[] = {
    {"ShiftA", 'A', true, 'A'},        {"PlainA", 'A', false, 'a'},      {"ShiftDigit", '1', true, '!'},
    {"Space", VK_SPACE, false, ' '},   {"LeftArrow", VK_LEFT, false, 0}, {"FunctionKey", VK_F1, false, 0},
    {"ShiftAlone", VK_SHIFT, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Win32, KeyTranslation, ::testing::ValuesIn(kKeys), kivotest::CaseName());

// Coordinates are signed 16-bit client coordinates: a captured pointer left
// of the window reports a negative x.
TEST_F(DrawnWindowEvents, MouseButtonsAreNumberedAndPositionsSigned) {
  for (WidgetHandle target : {image, openGL}) {
    HWND handle = WindowOf(target);
    SendMessageA(handle, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-5, 7));
    SendMessageA(handle, WM_RBUTTONUP, 0, MAKELPARAM(6, -8));
    SendMessageA(handle, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(30, 40));
    SendMessageA(handle, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(31, 41));
    SendMessageA(handle, WM_MBUTTONUP, 0, MAKELPARAM(32, 42));
    SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
    SendMessageA(handle, WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  }
  EXPECT_THAT(events.Take(),
              ElementsAre("MouseDown image 1 -5 7", "MouseUp image 1 6 -8", "MouseDown image 2 30 40",
                          "MouseMove image 31 41", "MouseUp image 2 32 42", "MouseDown image 0 1 2",
                          "MouseUp image 0 3 4", "MouseDown gl 1 -5 7", "MouseUp gl 1 6 -8", "MouseDown gl 2 30 40",
                          "MouseMove gl 31 41", "MouseUp gl 2 32 42", "MouseDown gl 0 1 2", "MouseUp gl 0 3 4"));
}

// The selection of an image window sees the release before the callback
// does, so the point comes before the button's release; an OpenGL window
// has no selection.
TEST_F(DrawnWindowEvents, SelectionReportComesBeforeTheRelease) {
  CRasterImage picture(40, 30, eGray8);
  for (int i = 0; i < 40 * 30; ++i) picture.pixels[i] = 0;
  ASSERT_TRUE(window->SetImage(image, picture));
  for (WidgetHandle target : {image, openGL}) {
    SendMessageA(WindowOf(target), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
    SendMessageA(WindowOf(target), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 8));
    SendMessageA(WindowOf(target), WM_LBUTTONUP, 0, MAKELPARAM(9, 8));
  }
  EXPECT_THAT(events.Take(),
              ElementsAre("MouseDown image 0 3 4", "MouseMove image 9 8", "RectSelected image 3 4 9 8",
                          "MouseUp image 0 9 8", "MouseDown gl 0 3 4", "MouseMove gl 9 8", "MouseUp gl 0 9 8"));
}

// A press gives the window the keyboard focus, with or without a callback,
// so that the keys that follow are reported for it.
TEST_F(DrawnWindowEvents, PressesTakeTheKeyboardFocus) {
  for (CMainWindowEventInterface *callback :
       {static_cast<CMainWindowEventInterface *>(&events), static_cast<CMainWindowEventInterface *>(nullptr)}) {
    window->SetEventCallback(callback);
    for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
      for (WidgetHandle target : {image, openGL}) {
        SetFocus(WindowOf(button));
        SendMessageA(WindowOf(target), press, 0, MAKELPARAM(60, 60));
        EXPECT_EQ(GetFocus(), WindowOf(target)) << "message " << press;
      }
    }
  }
  window->SetEventCallback(&events);
  events.Take();
  SetShift(false);
  SendMessageA(GetFocus(), WM_KEYDOWN, 'K', 1);
  EXPECT_THAT(events.Take(), ElementsAre("KeyDown gl 107"));
}

TEST_F(DrawnWindowEvents, NothingIsReportedWithoutCallback) {
  window->SetEventCallback(nullptr);
  for (WidgetHandle target : {image, openGL}) {
    for (UINT message :
         {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_KEYDOWN, WM_KEYUP})
      SendMessageA(WindowOf(target), message, 0, MAKELPARAM(5, 5));
  }
  window->SetEventCallback(&events);
  EXPECT_THAT(events.Take(), IsEmpty());
}

// Image and OpenGL windows take an index but no control identifier, so the
// controls keep identifier = index + 1.
TEST_F(DrawnWindowEvents, ControlsAfterDrawnWindowsKeepIdentifierIndexPlusOne) {
  EXPECT_EQ(FromHandle(image)->index, 1);
  EXPECT_EQ(FromHandle(openGL)->index, 2);
  EXPECT_EQ(GetDlgCtrlID(WindowOf(image)), 0);
  EXPECT_EQ(GetDlgCtrlID(WindowOf(openGL)), 0);
  WidgetHandle check = window->AddCheckBox(150, 10, 80, 20, "Tick", true, nullptr);
  events.Name(check, "check");
  EXPECT_EQ(FromHandle(check)->index, 3);
  EXPECT_EQ(GetDlgCtrlID(WindowOf(check)), 4);
  int value = 0;
  EXPECT_TRUE(window->GetValue(check, value));
  EXPECT_EQ(value, 1);
  SendMessageA(WindowOf(check), BM_CLICK, 0, 0);
  EXPECT_THAT(events.Take(), ElementsAre("ValueChanged check 0"));

  // Identifiers that fall on an image or OpenGL window name no control.
  for (int identifier : {2, 3}) SendMessageA(WindowOf(*window), WM_COMMAND, MAKEWPARAM(identifier, BN_CLICKED), 0);
  EXPECT_THAT(events.Take(), IsEmpty());
}

TEST_F(DrawnWindowEvents, TextAndValueOperationsRefuseDrawnWindows) {
  for (WidgetHandle target : {image, openGL}) {
    char buffer[8] = "keep";
    int value = -7;
    EXPECT_FALSE(window->GetText(target, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");
    EXPECT_FALSE(window->SetText(target, "new"));
    EXPECT_FALSE(window->GetValue(target, value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(window->SetValue(target, 1));
  }
}

TEST_F(DrawnWindowEvents, ShowAndHideServeDrawnWindows) {
  for (WidgetHandle target : {image, openGL}) {
    window->Hide(target);
    EXPECT_FALSE(HasVisibleStyle(WindowOf(target)));
    window->Show(target);
    EXPECT_TRUE(HasVisibleStyle(WindowOf(target)));
  }
  EXPECT_FALSE(IsWindowVisible(WindowOf(*window))) << "showing a widget leaves the main window hidden";
}

}  // namespace
