// The main window's frame: the pump, the window rectangle, class registration
// over window lifetimes, close requests and the failures of construction and
// destruction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gui/win32/Win32TestSupport.h"
#include "tests/support/CaseNames.h"

using ::testing::ElementsAre;

using MainWindow = Win32WindowTest;

TEST_F(MainWindow, PumpReturnsFalseOnceTheQueueIsEmpty) {
  auto window = MakeWindow();
  EventRecorder events;
  window->SetEventCallback(&events);
  WidgetHandle button = window->AddButton(10, 10, 80, 24, "Go", nullptr);
  events.Name(button, "button");

  for (int i = 0; i < 3; ++i) handler->Reset();
  PostMessageA(WindowOf(*window), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(WindowOf(button)));
  PostMessageA(WindowOf(*window), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(WindowOf(button)));
  EXPECT_FALSE(Pump());
  EXPECT_THAT(events.Take(), ElementsAre("ButtonPushed button", "ButtonPushed button"));
  EXPECT_FALSE(Pump());
  EXPECT_THAT(events.Take(), ElementsAre());
}

TEST_F(MainWindow, QuitRequestEndsThePumpAndLeavesLaterMessagesQueued) {
  auto window = MakeWindow();
  EventRecorder events;
  window->SetEventCallback(&events);
  WidgetHandle button = window->AddButton(10, 10, 80, 24, "Go", nullptr);
  events.Name(button, "button");

  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
  PostMessageA(WindowOf(*window), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(WindowOf(button)));
  EXPECT_TRUE(Pump());
  EXPECT_THAT(events.Take(), ElementsAre());
  EXPECT_FALSE(Pump());
  EXPECT_THAT(events.Take(), ElementsAre("ButtonPushed button"));
}

struct PlacementCase {
  const char *name;
  int x, y;
  // Whether the frame must have been moved to the screen's left or top edge;
  // otherwise the client area lies at the requested coordinate.
  bool frameAtLeftEdge, frameAtTopEdge;
};
void PrintTo(const PlacementCase &placement, std::ostream *out) { *out << placement.name; }

class MainWindowPlacement : public Win32WindowTest, public ::testing::WithParamInterface<PlacementCase> {};

// The client area lies at x, y unless the frame would then start off the
// screen; the window then moves right or down just enough. Its client area
// keeps the requested size either way.
TEST_P(MainWindowPlacement, FrameStartsNoFurtherUpOrLeftThanTheOrigin) {
  const PlacementCase &placement = GetParam();
  auto window = MakeWindow(placement.x, placement.y, 320, 200, "Placed");
  HWND handle = WindowOf(*window);
  ASSERT_NE(handle, nullptr);

  RECT client, frame;
  GetClientRect(handle, &client);
  GetWindowRect(handle, &frame);
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 200);
  POINT clientOrigin = {0, 0};
  ClientToScreen(handle, &clientOrigin);
  if (placement.frameAtLeftEdge)
    EXPECT_EQ(frame.left, 0);
  else
    EXPECT_EQ(clientOrigin.x, placement.x);
  if (placement.frameAtTopEdge)
    EXPECT_EQ(frame.top, 0);
  else
    EXPECT_EQ(clientOrigin.y, placement.y);
  EXPECT_GT(clientOrigin.y, frame.top) << "the caption lies above the client area";
}

const PlacementCase kPlacements[] = {
    {"Inside", 100, 120, false, false},
    {"AtOrigin", 0, 0, true, true},
    {"LeftOfScreen", -50, 120, true, false},
    {"AboveScreen", 100, -30, false, true},
};

INSTANTIATE_TEST_SUITE_P(Win32, MainWindowPlacement, ::testing::ValuesIn(kPlacements), kivotest::CaseName());

TEST_F(MainWindow, IsHiddenCaptionedAndNotSizable) {
  auto window = MakeWindow(40, 50, 320, 240, "Kivo Caption");
  HWND handle = WindowOf(*window);
  char text[64] = {};
  GetWindowTextA(handle, text, sizeof text);
  EXPECT_STREQ(text, "Kivo Caption");
  char className[64] = {};
  GetClassNameA(handle, className, sizeof className);
  EXPECT_STREQ(className, "MainWindow");
  EXPECT_FALSE(IsWindowVisible(handle));
  const LONG style = GetWindowLongA(handle, GWL_STYLE);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
  EXPECT_EQ(GetWindowLongPtrA(handle, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&Win32(*window)));
}

TEST_F(MainWindow, ClassesLiveFromTheFirstCountedWindowToTheLast) {
  ASSERT_FALSE(IsClassRegistered("MainWindow"));
  auto first = MakeWindow();
  WNDCLASSA mainClass, imageClass;
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "MainWindow", &mainClass));
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "ImageWindow", &imageClass));
  EXPECT_EQ(mainClass.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(imageClass.style, static_cast<UINT>(CS_OWNDC | CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(mainClass.cbWndExtra, 8);
  EXPECT_EQ(imageClass.cbWndExtra, 8);
  EXPECT_NE(mainClass.hbrBackground, nullptr);
  EXPECT_EQ(imageClass.hbrBackground, nullptr) << "image windows erase nothing";
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 1);

  auto second = MakeWindow();
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 2);
  first.reset();
  EXPECT_TRUE(IsClassRegistered("MainWindow"));
  EXPECT_TRUE(IsClassRegistered("ImageWindow"));
  EXPECT_NE(WindowOf(*second), nullptr);
  second.reset();
  EXPECT_FALSE(IsClassRegistered("MainWindow"));
  EXPECT_FALSE(IsClassRegistered("ImageWindow"));
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 0);

  auto third = MakeWindow();
  EXPECT_TRUE(IsClassRegistered("MainWindow"));
  EXPECT_NE(WindowOf(*third), nullptr);
}

TEST_F(MainWindow, ClosingTheOnlyWindowAsksTheApplicationToEnd) {
  auto window = MakeWindow();
  EXPECT_FALSE(Pump());
  EXPECT_EQ(SendMessageA(WindowOf(*window), WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(Pump());
  EXPECT_TRUE(IsWindow(WindowOf(*window))) << "a close request destroys nothing";
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 1);
  window.reset();
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 0);
}

TEST_F(MainWindow, EachCloseHidesItsWindowUntilTheLastOpenOne) {
  auto first = MakeWindow();
  auto second = MakeWindow();
  first->Show(nullptr);
  second->Show(nullptr);

  SendMessageA(WindowOf(*first), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(WindowOf(*first)));
  EXPECT_TRUE(IsWindowVisible(WindowOf(*second)));
  EXPECT_FALSE(Pump());
  // Asking the closed window again must not count it twice, or the second
  // window's close would be taken for the last one too early.
  first->Show(nullptr);
  SendMessageA(WindowOf(*first), WM_CLOSE, 0, 0);
  EXPECT_FALSE(Pump());
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 1);

  SendMessageA(WindowOf(*second), WM_CLOSE, 0, 0);
  EXPECT_TRUE(Pump());
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 2);
  first.reset();
  second.reset();
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 0);
}

TEST_F(MainWindow, HidingIsNoCloseRequest) {
  auto window = MakeWindow();
  window->Show(nullptr);
  window->Hide(nullptr);
  EXPECT_FALSE(IsWindowVisible(WindowOf(*window)));
  EXPECT_FALSE(Pump());
  EXPECT_EQ(CWin32MainWindow::ClosedWindowCount(), 0);
}

namespace {

// Registers a class of the window code's name for this module, so that the
// window code's own registration of that name fails.
bool RegisterForeignClass(const char *name) {
  WNDCLASSA foreign = {};
  foreign.lpfnWndProc = DefWindowProcA;
  foreign.hInstance = GetModuleHandleA(nullptr);
  foreign.lpszClassName = name;
  return RegisterClassA(&foreign) != 0;
}

}  // namespace

// A class registered beforehand under the same name and module makes the
// registration fail. The object is then not counted: a later main window
// still finds the count at 0 and registers both classes itself.
TEST_F(MainWindow, FailedMainClassRegistrationLeavesNoCount) {
  ASSERT_TRUE(RegisterForeignClass("MainWindow"));

  auto failed = MakeWindow();
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Failed To Register The MainWindow Class.")));
  EXPECT_EQ(WindowOf(*failed), nullptr);
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 0);
  EXPECT_FALSE(IsClassRegistered("ImageWindow"));
  EXPECT_EQ(failed->AddButton(0, 0, 10, 10, "No parent", nullptr), nullptr);
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create button.")));
  failed.reset();
  EXPECT_TRUE(IsClassRegistered("MainWindow")) << "a class the window did not register is left alone";
  ASSERT_TRUE(UnregisterClassA("MainWindow", GetModuleHandleA(nullptr)));

  auto window = MakeWindow();
  EXPECT_NE(WindowOf(*window), nullptr);
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 1);
}

// "MainWindow" stays registered while the failed object lives; its
// destruction unregisters it, or every later main window would fail too.
TEST_F(MainWindow, FailedImageClassRegistrationIsUndoneAtDestruction) {
  ASSERT_TRUE(RegisterForeignClass("ImageWindow"));

  auto failed = MakeWindow();
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Failed To Register The Image Window Class.")));
  EXPECT_EQ(WindowOf(*failed), nullptr);
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 0);
  EXPECT_TRUE(IsClassRegistered("MainWindow"));
  failed.reset();
  EXPECT_FALSE(IsClassRegistered("MainWindow"));
  ASSERT_TRUE(UnregisterClassA("ImageWindow", GetModuleHandleA(nullptr)));

  auto window = MakeWindow();
  EXPECT_NE(WindowOf(*window), nullptr);
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 1);
}

TEST_F(MainWindow, FailedWindowCreationIsCountedAndUndone) {
  std::unique_ptr<CMainWindowInterface> window;
  {
    WindowCreationBlocker blocker;
    window = MakeWindow();
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create window.")));
  EXPECT_EQ(WindowOf(*window), nullptr);
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 1);
  window->Show(nullptr);
  window->Hide(nullptr);
  EXPECT_EQ(window->AddLabel(0, 0, 10, 10, "No parent", nullptr), nullptr);
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create label.")));
  window.reset();
  EXPECT_FALSE(IsClassRegistered("MainWindow"));
  EXPECT_FALSE(IsClassRegistered("ImageWindow"));
}

namespace {

std::vector<HWND> destroyedWindows;

LRESULT CALLBACK RecordDestruction(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) destroyedWindows.push_back(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

TEST_F(MainWindow, DestroysWidgetsLastAddedFirstAndThenItself) {
  auto window = MakeWindow();
  WidgetHandle label = window->AddLabel(10, 10, 100, 20, "Group", nullptr);
  WidgetHandle inner = window->AddButton(2, 2, 50, 16, "Inner", label);
  WidgetHandle edit = window->AddTextEdit(10, 40, 100, 20, "", nullptr);
  const std::vector<HWND> expected = {WindowOf(edit), WindowOf(inner), WindowOf(label), WindowOf(*window)};

  destroyedWindows.clear();
  HHOOK hook = SetWindowsHookExA(WH_CBT, RecordDestruction, nullptr, GetCurrentThreadId());
  window.reset();
  UnhookWindowsHookEx(hook);
  // The system may destroy windows of its own on the way (input method
  // windows go with the thread's last top-level window).
  std::erase_if(destroyedWindows,
                [&](HWND destroyed) { return std::ranges::find(expected, destroyed) == expected.end(); });
  EXPECT_EQ(destroyedWindows, expected);
}

TEST_F(MainWindow, ReportsWindowsAndClassesThatCouldNotBeReleased) {
  auto window = MakeWindow();
  WidgetHandle button = window->AddButton(10, 10, 80, 24, "Gone", nullptr);
  window->AddButton(10, 40, 80, 24, "Stays", nullptr);
  ASSERT_TRUE(DestroyWindow(WindowOf(button)));
  // No image window exists, so the class can be taken away underneath.
  ASSERT_TRUE(UnregisterClassA("ImageWindow", GetModuleHandleA(nullptr)));

  window.reset();
  EXPECT_THAT(TakeMessageBoxes(),
              ElementsAre(ShutdownFailure("Could Not Release hWnd."), ShutdownFailure("Could Not Unregister Class.")));
  EXPECT_FALSE(IsClassRegistered("MainWindow")) << "destruction goes on after a failure";
  EXPECT_EQ(CWin32MainWindow::WindowCount(), 0);
}
