// Without OpenGL (GTK told to use none) an OpenGL window cannot be made: the
// failure is reported with the Win32 window system's text and caption, the
// caller gets null, and the failed widget uses up no index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kivo/gui/gtk/GtkMainWindow.h"
#include "kivo/gui/gtk/GtkMessageBox.h"

using namespace kivo::detail;

using ::testing::ElementsAre;

namespace {

// GTK reads this when it opens the display, before any test runs.
const bool openGLDisabled = setenv("GDK_GL", "disable", 1) == 0;

std::vector<std::string> reports;
void Capture(const char *text, const char *caption, FailureKind kind) {
  reports.push_back(std::string(caption) + ": " + text + (kind == FailureKind::eCreation ? " (creation)" : ""));
}

TEST(OpenGLUnavailable, CreationFailureIsReportedAndUsesUpNoIndex) {
  ASSERT_TRUE(openGLDisabled);
  SetMessageBoxSink(Capture);
  std::unique_ptr<CApplicationHandlerInterface> handler(CreateApplicationHandler(0, nullptr));
  std::unique_ptr<CMainWindowInterface> window(CreateMainWindow(0, 0, 200, 100, "No OpenGL"));
  EXPECT_EQ(window->AddOpenGLWindow(0, 0, 50, 50, nullptr), nullptr);
  EXPECT_THAT(reports, ElementsAre("ERROR: ERROR: couldn't allocate HGLRC (creation)"));
  WidgetHandle label = window->AddLabel(0, 0, 50, 20, "next", nullptr);
  EXPECT_EQ(FromHandle(label)->index, 0);
}

}  // namespace
