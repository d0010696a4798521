// The workbench's picture view under the mouse: a rubber band selects the
// region whose histogram is shown, a click shows the whole picture's again,
// and at 1:1 a drag with the right button moves the picture in the view.

#include <algorithm>
#include <string>

#include "kivo/workbench/Workbench.h"

PicturePart CWorkbench::ShownPart(const CRasterImage &view) const {
  if (fitToView) return {0, 0, view.width, view.height};
  return {panX, panY, std::min(view.width, viewWidth), std::min(view.height, viewHeight)};
}

void CWorkbench::ClampPan() {
  panX = std::clamp(panX, 0, std::max(0, picture->width - viewWidth));
  panY = std::clamp(panY, 0, std::max(0, picture->height - viewHeight));
}

RegionOfInterest CWorkbench::HistogramRegion() const {
  if (regionSelected || picture == nullptr) return selectedRegion;
  RegionOfInterest whole{};
  whole.maxX = picture->width - 1;
  whole.maxY = picture->height - 1;
  return whole;
}

// The selection is in the shown record's pixels; fitted, each stands for a
// cell of the picture's.
void CWorkbench::RectSelected(WidgetHandle widget, int minX, int minY, int maxX, int maxY) {
  if (widget != pictureWindow || picture == nullptr) return;
  const PicturePart part = ShownPart(*picture);
  const PictureSize shown = fitToView ? FittedSize(picture->width, picture->height, viewWidth, viewHeight)
                                      : PictureSize{part.width, part.height};
  selectedRegion = PictureRegionOf(part, shown.width, shown.height, minX, minY, maxX, maxY);
  regionSelected = true;
  const RegionOfInterest &r = selectedRegion;
  SetStatus("Histogram of " + std::to_string(r.minX) + "," + std::to_string(r.minY) + " to " + std::to_string(r.maxX) +
            "," + std::to_string(r.maxY) + " (" + std::to_string(r.maxX - r.minX + 1) + " x " +
            std::to_string(r.maxY - r.minY + 1) + ")");
  displayDue = true;
}

void CWorkbench::PointClicked(WidgetHandle widget, int /*x*/, int /*y*/) {
  if (widget != pictureWindow || !regionSelected) return;
  regionSelected = false;
  SetStatus("Histogram of the whole picture");
  displayDue = true;
}

void CWorkbench::MouseDown(WidgetHandle widget, int button, int x, int y) {
  if (widget != pictureWindow || button != 1 || fitToView || picture == nullptr) return;
  panning = true;
  panStartX = x;
  panStartY = y;
  panFromX = panX;
  panFromY = panY;
}

// The picture follows the pointer, as if held.
void CWorkbench::MouseMove(WidgetHandle widget, int x, int y) {
  if (widget != pictureWindow || !panning || fitToView) return;
  const int oldX = panX, oldY = panY;
  panX = panFromX - (x - panStartX);
  panY = panFromY - (y - panStartY);
  ClampPan();
  if (panX != oldX || panY != oldY) displayDue = true;
}

void CWorkbench::MouseUp(WidgetHandle /*widget*/, int button, int /*x*/, int /*y*/) {
  if (button == 1) panning = false;
}
