#pragma once
// Where the workbench's widgets go: a strip of controls (the method and the
// level, a row of a local method's parameters, the files and the status
// line) and the histogram above the picture view, whose size follows the
// screen's work area.

#include "kivo/gui/WorkbenchWindowInterface.h"

struct WidgetPlace {
  int x, y, width, height;
};

namespace WorkbenchPlaces {
inline constexpr WidgetPlace methodLabel{10, 8, 140, 20};
inline constexpr WidgetPlace methodList{10, 28, 140, 36};
inline constexpr WidgetPlace levelLabel{160, 8, 260, 20};
inline constexpr WidgetPlace levelTrackbar{160, 30, 260, 40};
inline constexpr WidgetPlace maskLabel{430, 8, 150, 20};
inline constexpr WidgetPlace maskTrackbar{430, 30, 150, 40};
inline constexpr WidgetPlace invertBox{590, 30, 80, 30};
inline constexpr WidgetPlace viewLabel{680, 8, 150, 20};
inline constexpr WidgetPlace viewList{680, 28, 150, 36};
// The parameters of a local method, one label and trackbar per slot.
inline constexpr int parameterTop = 78, parameterWidth = 156, parameterStride = 164;
inline constexpr WidgetPlace ParameterLabel(int slot) {
  return {10 + slot * parameterStride, parameterTop, parameterWidth, 20};
}
inline constexpr WidgetPlace ParameterTrackbar(int slot) {
  return {10 + slot * parameterStride, parameterTop + 20, parameterWidth, 40};
}
inline constexpr WidgetPlace openButton{10, 148, 100, 30};
inline constexpr WidgetPlace saveButton{120, 148, 100, 30};
inline constexpr WidgetPlace statusLabel{230, 153, 600, 20};
inline constexpr WidgetPlace histogram{840, 8, 256, 128};
inline constexpr WidgetPlace logBox{840, 144, 80, 30};
// The strip's size: the picture view starts below it.
inline constexpr int stripWidth = 1106;
inline constexpr int stripHeight = 186;
}  // namespace WorkbenchPlaces

struct WorkbenchLayout {
  int windowWidth, windowHeight;  // the main window's client area
  int viewWidth, viewHeight;      // the picture view below the strip
};

// The largest view that fits the work area with the strip and a window
// frame, made no larger than a picture of pictureWidth by pictureHeight
// needs at 1:1 (0 by 0: no picture yet); the window is at least as wide as
// the strip.
WorkbenchLayout ComputeWorkbenchLayout(const ScreenArea &workArea, int pictureWidth, int pictureHeight);
