#include "kivo/workbench/WorkbenchLayout.h"

#include <algorithm>

#include "kivo/workbench/PictureView.h"

namespace {

// Room for a window manager's frame and title bar.
constexpr int frameWidth = 16, frameHeight = 48;
// The view when the work area is unknown or tiny.
constexpr int smallestView = 64;

}  // namespace

WorkbenchLayout ComputeWorkbenchLayout(const ScreenArea &workArea, int pictureWidth, int pictureHeight) {
  using namespace WorkbenchPlaces;
  const int boxWidth = std::max(workArea.width - frameWidth, smallestView);
  const int boxHeight = std::max(workArea.height - frameHeight - stripHeight, smallestView);
  WorkbenchLayout layout{};
  layout.viewWidth = boxWidth;
  layout.viewHeight = boxHeight;
  if (pictureWidth > 0 && pictureHeight > 0) {
    const PictureSize fitted = FittedSize(pictureWidth, pictureHeight, boxWidth, boxHeight);
    layout.viewWidth = fitted.width;
    layout.viewHeight = fitted.height;
  }
  layout.windowWidth = std::max(layout.viewWidth, stripWidth);
  layout.windowHeight = stripHeight + layout.viewHeight;
  return layout;
}
