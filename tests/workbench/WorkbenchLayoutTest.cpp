/*
 * Checks the view and window sizes computed from a screen's work area and a picture's size,
 * including an area or a picture of size zero.
 */
#include <gtest/gtest.h>

#include "kivo/workbench/WorkbenchLayout.h"
#include "tests/support/CaseNames.h"

namespace {

struct LayoutCase {
  const char *name;
  ScreenArea workArea;
  int pictureWidth, pictureHeight;
  int viewWidth, viewHeight;
};

class WorkbenchLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The work area 1280x1024 leaves a box of 1264 by 1024 - 48 - 186 = 790.
TEST_P(WorkbenchLayoutTest, TheViewFitsTheWorkAreaAndThePicture) {
  const LayoutCase &c = GetParam();
  const WorkbenchLayout layout = ComputeWorkbenchLayout(c.workArea, c.pictureWidth, c.pictureHeight);
  EXPECT_EQ(layout.viewWidth, c.viewWidth);
  EXPECT_EQ(layout.viewHeight, c.viewHeight);
  EXPECT_EQ(layout.windowHeight, WorkbenchPlaces::stripHeight + c.viewHeight);
  // A view narrower than the strip does not narrow the window, so the controls keep their room.
  EXPECT_EQ(layout.windowWidth, std::max(c.viewWidth, WorkbenchPlaces::stripWidth));
  // The second bound is for a work area too low for the strip and the least view height of 64.
  EXPECT_LE(layout.windowHeight, std::max(c.workArea.height, WorkbenchPlaces::stripHeight + 64));
}

// The tall picture is halved because 790 / 1580 = 0.5, the wide one because 1264 / 2528 = 0.5. An
// unknown area would leave a negative box, 0 - 48 - 186 = -234 high, so both sides are held at 64.
INSTANTIATE_TEST_SUITE_P(
    Screens, WorkbenchLayoutTest,
    ::testing::Values(LayoutCase{"small picture, 1:1", {0, 0, 1280, 1024}, 640, 480, 640, 480},
                      LayoutCase{"tall picture scaled to the height", {0, 0, 1280, 1024}, 1000, 1580, 500, 790},
                      LayoutCase{"wide picture scaled to the width", {0, 0, 1280, 1024}, 2528, 100, 1264, 50},
                      LayoutCase{"no picture: the whole box", {0, 0, 1280, 1024}, 0, 0, 1264, 790},
                      LayoutCase{"unknown work area", {0, 0, 0, 0}, 0, 0, 64, 64}),
    kivotest::CaseName());

}  // namespace
