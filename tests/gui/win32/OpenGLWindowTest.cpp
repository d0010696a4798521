// The OpenGL window with the real WGL of the system (Mesa's llvmpipe under
// Wine on Xvfb): its pixel format and context, which context is current when,
// rendering and presenting, mouse input without selection, the release and
// every failure message.

#include <windows.h>
#include <GL/gl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/gui/win32/ImportPatch.h"
#include "tests/gui/win32/Win32TestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

using ::testing::ElementsAre;

namespace {

// The downcast is unchecked: the handle must be non-null and belong to an OpenGL window. Tests
// therefore assert the handle before they call this.
CWin32OpenGLWindow &RecordOf(WidgetHandle widget) { return static_cast<CWin32OpenGLWindow &>(*FromHandle(widget)); }

// A hidden main window with event recording; OpenGL windows are added by
// each test.
class OpenGLWindowTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    window = MakeWindow(40, 50, 320, 240, "OpenGL Window Test");
    window->SetEventCallback(&events);
  }

  // Members are destroyed in reverse order, events before window, so the window has to go here,
  // while the recorder it was given still exists. For a test that has already reset the window,
  // this reset does nothing.
  void TearDown() override {
    window.reset();
    Win32WindowTest::TearDown();
  }

  // A null handle is only a non-fatal failure here and is still returned, so callers that go on to
  // use the record repeat the check with ASSERT_NE.
  WidgetHandle AddOpenGLWindow(int x = 10, int y = 10) {
    WidgetHandle widget = window->AddOpenGLWindow(x, y, 64, 48, nullptr);
    EXPECT_NE(widget, nullptr);
    return widget;
  }

  std::unique_ptr<CMainWindowInterface> window;
  EventRecorder events;
};

TEST_F(OpenGLWindowTest, IsADoubleBufferedChildWithoutIdentifier) {
  WidgetHandle openGL = AddOpenGLWindow();
  ASSERT_NE(openGL, nullptr);
  const CWin32OpenGLWindow &record = RecordOf(openGL);
  EXPECT_EQ(record.kind, eOpenGLWindow);
  EXPECT_EQ(GetParent(record.windowHandle), WindowOf(*window));
  EXPECT_EQ(GetDlgCtrlID(record.windowHandle), 0);
  char className[32] = {};
  GetClassNameA(record.windowHandle, className, sizeof className);
  EXPECT_STREQ(className, "ImageWindow");
  EXPECT_EQ(GetWindowLongA(record.windowHandle, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS),
            static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS));

  PIXELFORMATDESCRIPTOR format = {};
  // Reads back the format really set on the window's device context. DescribePixelFormat returns 0
  // on failure, for instance when no format was set and GetPixelFormat gave 0.
  ASSERT_NE(DescribePixelFormat(record.windowDC, GetPixelFormat(record.windowDC), sizeof format, &format), 0);
  // The system picks the nearest format it has, which may carry further flags or more bits than
  // requested, so only these flags and lower bounds are checked.
  const DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  EXPECT_EQ(format.dwFlags & wanted, wanted);
  EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
  EXPECT_GE(format.cColorBits, 24);
  EXPECT_GT(format.cDepthBits, 0);
}

// Which context is current changes only by adding a window (the new one)
// and by MakeCurrent (the given one).
TEST_F(OpenGLWindowTest, NewestContextIsCurrentUntilMakeCurrentChoosesAnother) {
  WidgetHandle first = AddOpenGLWindow(10, 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(first).renderingContext);
  EXPECT_EQ(wglGetCurrentDC(), RecordOf(first).windowDC);

  WidgetHandle second = AddOpenGLWindow(100, 10);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(RecordOf(second).renderingContext, RecordOf(first).renderingContext);
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(second).renderingContext);
  // Presents the first window while the second one's context is current, which shows that a window
  // need not be current to be presented.
  EXPECT_TRUE(window->SwapBuffers(first));
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(second).renderingContext) << "presenting changes no context";

  EXPECT_TRUE(window->MakeCurrent(first));
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(first).renderingContext);
  EXPECT_EQ(wglGetCurrentDC(), RecordOf(first).windowDC);
  EXPECT_TRUE(window->MakeCurrent(second));
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(second).renderingContext);
}

// Each context renders into its own window's back buffer, which keeps its
// picture while the other context draws. (Under Wine on Xvfb a child window's
// presented front buffer cannot be read back: it reads as black, and neither
// the window's device context nor the screen shows the picture, so what
// SwapBuffers presents is not checked beyond its result.)
TEST_F(OpenGLWindowTest, EachContextRendersIntoItsOwnWindow) {
  WidgetHandle first = AddOpenGLWindow(10, 10);
  WidgetHandle second = AddOpenGLWindow(100, 10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const struct {
    WidgetHandle widget;
    float red, green, blue;
    unsigned char expected[3];
  } clears[] = {{first, 1.0f, 0.0f, 0.0f, {255, 0, 0}}, {second, 0.0f, 0.0f, 1.0f, {0, 0, 255}}};
  // Both windows are cleared before either is read. If the two contexts shared one buffer, the
  // later blue clear would overwrite the red one and the first window would read 0, 0, 255 instead
  // of 255, 0, 0.
  for (const auto &clear : clears) {
    ASSERT_TRUE(window->MakeCurrent(clear.widget));
    glClearColor(clear.red, clear.green, clear.blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  for (const auto &clear : clears) {
    ASSERT_TRUE(window->MakeCurrent(clear.widget));
    glReadBuffer(GL_BACK);
    unsigned char pixel[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Only red, green and blue are compared; the fourth byte, alpha, depends on whether the pixel
    // format stores it.
    EXPECT_THAT(std::vector<unsigned char>(pixel, pixel + 3),
                ElementsAre(clear.expected[0], clear.expected[1], clear.expected[2]));
    // The swap has to follow the read, because a back buffer's contents are undefined once it has
    // been presented.
    EXPECT_TRUE(window->SwapBuffers(clear.widget));
  }
}

TEST_F(OpenGLWindowTest, OtherKindsAndNullAreNotPresentedOrMadeCurrent) {
  WidgetHandle openGL = AddOpenGLWindow();
  ASSERT_NE(openGL, nullptr);
  const char *items[] = {"one"};
  const std::pair<const char *, WidgetHandle> others[] = {
      {"image window", window->AddImageWindow(100, 10, 40, 40, nullptr)},
      {"button", window->AddButton(150, 10, 40, 20, "b", nullptr)},
      {"label", window->AddLabel(150, 40, 40, 20, "l", nullptr)},
      {"check box", window->AddCheckBox(150, 70, 40, 20, "c", false, nullptr)},
      {"text edit", window->AddTextEdit(150, 100, 40, 20, "t", nullptr)},
      {"trackbar", window->AddTrackbar(150, 130, 80, 30, 0, 10, 1, 5, nullptr)},
      {"combo box", window->AddComboBox(150, 170, 60, 20, 1, items, 0, nullptr)},
      {"null", nullptr}};
  // Taken after all the other widgets exist, so the loop detects a change made by the two refused
  // calls and not one made by adding a widget.
  const HGLRC current = wglGetCurrentContext();
  for (const auto &[name, widget] : others) {
    // A widget that failed to be created would be null and pass the checks below just like the
    // deliberate null entry, so it is reported by name.
    if (widget == nullptr && std::string(name) != "null") ADD_FAILURE() << "no " << name;
    EXPECT_FALSE(window->SwapBuffers(widget)) << name;
    EXPECT_FALSE(window->MakeCurrent(widget)) << name;
    EXPECT_EQ(wglGetCurrentContext(), current) << name;
  }
}

// Presses report MouseDown and take the focus; a drag is only moves, never a
// selection.
TEST_F(OpenGLWindowTest, MouseIsReportedButSelectsNothing) {
  WidgetHandle openGL = AddOpenGLWindow();
  ASSERT_NE(openGL, nullptr);
  events.Name(openGL, "gl");
  HWND handle = WindowOf(openGL);
  // The focus starts on the main window, so finding it on the OpenGL window after the press proves
  // that the press moved it.
  SetFocus(WindowOf(*window));
  // MAKELPARAM packs x into the low word and y into the high word, so this press is expected as
  // "10 20". SendMessageA runs the window procedure before it returns, so no pump is needed and
  // the events keep this order.
  SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
  EXPECT_EQ(GetFocus(), handle);
  SendMessageA(handle, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 40));
  SendMessageA(handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 40));
  SendMessageA(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8));
  SendMessageA(handle, WM_LBUTTONUP, 0, MAKELPARAM(7, 8));
  EXPECT_THAT(events.Take(), ElementsAre("MouseDown gl 0 10 20", "MouseMove gl 5 40", "MouseUp gl 0 5 40",
                                         "MouseDown gl 0 7 8", "MouseUp gl 0 7 8"));
}

// Releasing an OpenGL window leaves no context current, whichever was, even
// one of another main window; the window's own contexts are deleted.
TEST_F(OpenGLWindowTest, AfterTheMainWindowIsDestroyedNoContextIsCurrent) {
  auto otherWindow = MakeWindow(400, 50, 200, 200, "Other");
  WidgetHandle foreign = otherWindow->AddOpenGLWindow(10, 10, 64, 48, nullptr);
  ASSERT_NE(foreign, nullptr);
  WidgetHandle first = AddOpenGLWindow(10, 10);
  WidgetHandle second = AddOpenGLWindow(100, 10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The context handles are copied now because the records must not be read once the main window
  // is gone.
  const HGLRC contexts[] = {RecordOf(first).renderingContext, RecordOf(second).renderingContext};

  // Makes the surviving window's context current, so that the null below can only come from
  // releasing the windows of the other main window.
  ASSERT_TRUE(otherWindow->MakeCurrent(foreign));
  window.reset();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  // wglDeleteContext fails for a handle that has already been deleted, so FALSE is the wanted
  // result here.
  for (HGLRC context : contexts) EXPECT_FALSE(wglDeleteContext(context)) << "a context outlived its window";

  ASSERT_TRUE(otherWindow->MakeCurrent(foreign));
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(foreign).renderingContext) << "the other window's context survives";
  otherWindow.reset();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

// Each replacement returns the failure value of the function it stands in for. It is called
// through the import table, so its parameters and WINAPI convention must match the real function
// exactly.
HDC WINAPI NoWindowDC(HWND) { return nullptr; }
int WINAPI NoPixelFormat(HDC, const PIXELFORMATDESCRIPTOR *) { return 0; }
BOOL WINAPI RefusePixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR *) { return FALSE; }
HGLRC WINAPI NoContext(HDC) { return nullptr; }

// One row makes a single imported function fail and names the message expected for it. The
// replacement is an untyped pointer, so the compiler cannot check that its signature fits the
// function.
struct CreationFault {
  const char *name;
  const char *dll;
  const char *function;
  const void *replacement;
  const char *message;
};
void PrintTo(const CreationFault &fault, std::ostream *out) { *out << fault.name; }

class OpenGLCreationFailure : public OpenGLWindowTest, public ::testing::WithParamInterface<CreationFault> {};

// No format found (0) is refused by the real SetPixelFormat and reported
// with its message.
TEST_P(OpenGLCreationFailure, IsReportedAndAddsNoWidget) {
  const CreationFault &fault = GetParam();
  // This window, made with the real functions, is the reference for what follows: after the failed
  // Add the count is still 1, its context is still current, and the next window gets index 1.
  WidgetHandle before = AddOpenGLWindow(10, 10);
  ASSERT_NE(before, nullptr);
  {
    // The patch lives only in this block, so the Add further down runs with the real functions
    // again.
    ImportPatch patch(fault.dll, fault.function, fault.replacement);
    // If the function were not imported by name, the real one would run and the Add would succeed
    // for a reason unrelated to the window code.
    ASSERT_TRUE(patch.Installed()) << fault.function;
    EXPECT_EQ(window->AddOpenGLWindow(100, 10, 64, 48, nullptr), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure(fault.message)));
  EXPECT_EQ(Win32(*window).WidgetCount(), 1u);
  EXPECT_EQ(wglGetCurrentContext(), RecordOf(before).renderingContext);

  WidgetHandle after = AddOpenGLWindow(200, 10);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(FromHandle(after)->index, 1) << "a failed Add uses up no index";
}

// WGL needs a device context, then a pixel format, then a rendering context. The rows fail these
// steps in turn, while the functions named in the other rows stay real.
INSTANTIATE_TEST_SUITE_P(
    Win32, OpenGLCreationFailure,
    ::testing::Values(CreationFault{"NoDeviceContext", "user32.dll", "GetDC",
                                    reinterpret_cast<const void *>(&NoWindowDC), "Couldn't create device context."},
                      CreationFault{"NoPixelFormatFound", "gdi32.dll", "ChoosePixelFormat",
                                    reinterpret_cast<const void *>(&NoPixelFormat), "ERROR: SetPixelFormat failed"},
                      CreationFault{"PixelFormatRefused", "gdi32.dll", "SetPixelFormat",
                                    reinterpret_cast<const void *>(&RefusePixelFormat), "ERROR: SetPixelFormat failed"},
                      CreationFault{"NoRenderingContext", "opengl32.dll", "wglCreateContext",
                                    reinterpret_cast<const void *>(&NoContext), "ERROR: couldn't allocate HGLRC"}),
    kivotest::CaseName());

TEST_F(OpenGLWindowTest, WindowThatCannotBeCreatedIsReported) {
  {
    // The blocker covers just this Add; the main window was already created in SetUp.
    WindowCreationBlocker blocker;
    EXPECT_EQ(window->AddOpenGLWindow(10, 10, 64, 48, nullptr), nullptr);
  }
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(CreationFailure("Couldn't create image window.")));
  EXPECT_EQ(Win32(*window).WidgetCount(), 0u);
}

// The replacements call the real function first, so nothing is left behind.
ImportPatch *deleteContextPatch = nullptr;
// A replacement is called with the Win32 function's own arguments and has no room for a further
// one, so it finds its patch, and through it the real function, in these globals.
ImportPatch *releaseDCPatch = nullptr;
BOOL WINAPI DeleteContextThatFails(HGLRC context) {
  deleteContextPatch->Original<BOOL(WINAPI *)(HGLRC)>()(context);
  return FALSE;
}
int WINAPI ReleaseDCThatFails(HWND window, HDC dc) {
  releaseDCPatch->Original<int(WINAPI *)(HWND, HDC)>()(window, dc);
  return 0;
}

TEST_F(OpenGLWindowTest, ReleaseFailuresShareOneMessageAndTheReleaseGoesOn) {
  ASSERT_NE(AddOpenGLWindow(), nullptr);
  // Both patches are installed after the window has been added, so its creation uses the real
  // functions and only the release sees failures.
  ImportPatch deleteContext("opengl32.dll", "wglDeleteContext",
                            reinterpret_cast<const void *>(&DeleteContextThatFails));
  ImportPatch releaseDC("user32.dll", "ReleaseDC", reinterpret_cast<const void *>(&ReleaseDCThatFails));
  ASSERT_TRUE(deleteContext.Installed() && releaseDC.Installed());
  // The replacements dereference these pointers, so they must be set before the window is
  // released.
  deleteContextPatch = &deleteContext;
  releaseDCPatch = &releaseDC;
  // The window is released here and not left to TearDown, because the patches are locals and would
  // be gone by then.
  window.reset();
  // One message comes from each failing call. The second proves that the release went on after the
  // first failure.
  EXPECT_THAT(TakeMessageBoxes(), ElementsAre(ShutdownFailure("Release Device Context Failed."),
                                              ShutdownFailure("Release Device Context Failed.")));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
