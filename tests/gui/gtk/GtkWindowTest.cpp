// What the GTK window system settles beyond the contracts: combo boxes show
// whole, the image window
// keeps its display buffer while the size stays, the OpenGL windows' contexts
// are current as the contracts say, and the window counters behind the close
// rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/gui/gtk/GtkMessageBox.h"

using namespace kivo::detail;

using ::testing::IsEmpty;

namespace {

std::vector<std::string> failures;
void Capture(const char *text, const char * /*caption*/, FailureKind /*kind*/) { failures.push_back(text); }

class GtkWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxSink(Capture);
    handler.reset(CreateApplicationHandler(0, nullptr));
    window.reset(CreateMainWindow(40, 50, 320, 240, "GTK Window"));
  }
  void TearDown() override {
    window.reset();
    EXPECT_THAT(failures, IsEmpty());
    failures.clear();
  }
  CGtkMainWindow &Gtk() { return dynamic_cast<CGtkMainWindow &>(*window); }

  std::unique_ptr<CApplicationHandlerInterface> handler;
  std::unique_ptr<CMainWindowInterface> window;
};

CGtkImageWindow &ImageRecord(WidgetHandle widget) { return static_cast<CGtkImageWindow &>(*FromHandle(widget)); }

// A combo box's frame is as high as the box the window's theme draws, so the
// whole box shows and takes clicks; the height given is not used.
TEST_F(GtkWindowTest, ComboBoxFrameHoldsTheWholeBox) {
  const char *items[] = {"one", "two"};
  WidgetHandle combo = window->AddComboBox(10, 10, 120, 25, 2, items, 0, nullptr);
  int boxHeight = 0, frameHeight = 0;
  gtk_widget_get_preferred_height(FromHandle(combo)->control, nullptr, &boxHeight);
  gtk_widget_get_size_request(FromHandle(combo)->frame, nullptr, &frameHeight);
  EXPECT_GT(boxHeight, 0);
  EXPECT_EQ(frameHeight, boxHeight);
}

// A frame of the size shown before goes into the same buffer: nothing is
// allocated per frame.
TEST_F(GtkWindowTest, DisplayBufferIsKeptWhileTheSizeStays) {
  WidgetHandle image = window->AddImageWindow(0, 0, 200, 200, nullptr);
  CRasterImage grey(64, 48, eGray8), colour(64, 48, eRGB24Interleaved), other(65, 48, eGray8);
  std::memset(grey.pixels, 1, 64 * 48);
  std::memset(colour.pixels, 2, 3 * 64 * 48);
  std::memset(other.pixels, 3, 65 * 48);
  ASSERT_TRUE(window->SetImage(image, grey));
  cairo_surface_t *first = ImageRecord(image).surface;
  const unsigned char *copy = ImageRecord(image).displayCopy.get();
  ASSERT_NE(first, nullptr);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(window->SetImage(image, frame % 2 == 0 ? colour : grey));
    EXPECT_EQ(ImageRecord(image).surface, first);
    EXPECT_EQ(ImageRecord(image).displayCopy.get(), copy);
  }
  ASSERT_TRUE(window->SetImage(image, other));
  EXPECT_EQ(ImageRecord(image).displayWidth, 65);
  EXPECT_EQ(cairo_image_surface_get_width(ImageRecord(image).surface), 65);
}

// The image surface cannot be wider than 32767 pixels. A failure is shown
// once for a size, again only after a size change or a success: SetImage
// runs on every frame.
TEST_F(GtkWindowTest, BufferFailureIsReportedOncePerSize) {
  WidgetHandle image = window->AddImageWindow(0, 0, 200, 200, nullptr);
  unsigned char byte = 0;
  CRasterImage tooWide(40000, 1, eGray8, true), wider(40001, 1, eGray8, true), small(4, 4, eGray8);
  tooWide.pixels = &byte;
  wider.pixels = &byte;
  std::memset(small.pixels, 7, 16);
  const auto setImage = [&](const CRasterImage &picture, int times) {
    for (int frame = 0; frame < times; ++frame) window->SetImage(image, picture);
  };
  setImage(tooWide, 5);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_FALSE(window->SetImage(image, tooWide));
  setImage(wider, 3);
  EXPECT_EQ(failures.size(), 2u);
  setImage(tooWide, 2);
  EXPECT_EQ(failures.size(), 3u);
  EXPECT_TRUE(window->SetImage(image, small));
  setImage(tooWide, 2);
  EXPECT_THAT(failures, ::testing::Each(std::string("Couldn't create DIB.")));
  EXPECT_EQ(failures.size(), 4u);
  failures.clear();
}

TEST_F(GtkWindowTest, NewestOpenGLContextIsCurrentUntilAnotherIsMadeCurrent) {
  WidgetHandle first = window->AddOpenGLWindow(0, 0, 50, 50, nullptr);
  ASSERT_NE(first, nullptr);
  GdkGLContext *firstContext = gtk_gl_area_get_context(GTK_GL_AREA(FromHandle(first)->control));
  EXPECT_EQ(gdk_gl_context_get_current(), firstContext);
  WidgetHandle second = window->AddOpenGLWindow(60, 0, 50, 50, nullptr);
  ASSERT_NE(second, nullptr);
  GdkGLContext *secondContext = gtk_gl_area_get_context(GTK_GL_AREA(FromHandle(second)->control));
  EXPECT_NE(secondContext, firstContext);
  EXPECT_EQ(gdk_gl_context_get_current(), secondContext);
  EXPECT_TRUE(window->MakeCurrent(first));
  EXPECT_EQ(gdk_gl_context_get_current(), firstContext);
  window.reset();
  EXPECT_EQ(gdk_gl_context_get_current(), nullptr) << "a context outlived its window";
}

// A window counts as closed once, however often it is asked to close, and
// leaves both counts when it goes.
TEST_F(GtkWindowTest, WindowCountersFollowCloseRequestsAndDestruction) {
  std::unique_ptr<CMainWindowInterface> second(CreateMainWindow(0, 0, 100, 100, "Second"));
  EXPECT_EQ(CGtkMainWindow::WindowCount(), 2);
  Gtk().HandleCloseRequest();
  Gtk().HandleCloseRequest();
  EXPECT_EQ(CGtkMainWindow::ClosedWindowCount(), 1);
  EXPECT_FALSE(handler->ProcessEventsAndGetExit()) << "another window is still open";
  window.reset();
  EXPECT_EQ(CGtkMainWindow::WindowCount(), 1);
  EXPECT_EQ(CGtkMainWindow::ClosedWindowCount(), 0);
  dynamic_cast<CGtkMainWindow &>(*second).HandleCloseRequest();
  EXPECT_TRUE(handler->ProcessEventsAndGetExit());
  EXPECT_FALSE(handler->ProcessEventsAndGetExit()) << "the request is met once";
}

}  // namespace
