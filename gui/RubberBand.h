#pragma once
// The rubber-band selection of an image window, the same on every window
// system; each one only repaints and reports what this says. A left press
// inside the picture starts a selection at that pixel; moves inside the
// picture drag its corner (outside it, the corner stays at the last pixel
// inside); the release ends it as a click when the corner never left the
// start, otherwise as the rectangle between the two. The release's own
// position is not used. A press while a selection is in progress means that
// its release was missed (it happened outside the window): the selection is
// dropped, unreported.

#include "kivo/gui/MainWindowEventInterface.h"
#include "kivo/gui/WidgetHandle.h"

namespace kivo::detail {

// A rectangle of pixels; its right and bottom sides are exclusive.
struct SelectionRectangle {
  int left, top, right, bottom;
};

class CRubberBand {
 public:
  enum class Press { eStarted, eOutside, eDropped };
  enum class Release { eNothing, ePoint, eRectangle };

  // A left press at (x, y) on a picture of width by height pixels.
  Press PressAt(int x, int y, int width, int height) {
    if (selecting_) {
      selecting_ = false;
      return Press::eDropped;
    }
    startX_ = currentX_ = x;
    startY_ = currentY_ = y;
    selecting_ = Inside(x, y, width, height);
    return selecting_ ? Press::eStarted : Press::eOutside;
  }

  // A move to (x, y): true when the corner moved there, with the frames
  // before and after the move, which are to be repainted.
  bool MoveTo(int x, int y, int width, int height, SelectionRectangle &oldFrame, SelectionRectangle &newFrame) {
    if (!selecting_ || !Inside(x, y, width, height)) return false;
    oldFrame = Spanned(currentX_, currentY_);
    currentX_ = x;
    currentY_ = y;
    newFrame = Spanned(x, y);
    return true;
  }

  // The release of the left button. For a point, selection's left and top
  // are the pixel clicked.
  Release ReleaseButton(SelectionRectangle &selection) {
    if (!selecting_) return Release::eNothing;
    selecting_ = false;
    selection = Spanned(currentX_, currentY_);
    return CornerLeftStart() ? Release::eRectangle : Release::ePoint;
  }

  bool InProgress() const { return selecting_; }

  // The frame to draw while a selection is dragged out: false before the
  // corner has left the start.
  bool FrameToDraw(SelectionRectangle &frame) const {
    if (!selecting_ || !CornerLeftStart()) return false;
    frame = Spanned(currentX_, currentY_);
    return true;
  }

 private:
  static bool Inside(int x, int y, int width, int height) {
    // Unsigned comparisons, so that negative coordinates fail as well.
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }

  bool CornerLeftStart() const { return currentX_ != startX_ || currentY_ != startY_; }

  SelectionRectangle Spanned(int x, int y) const {
    return {x < startX_ ? x : startX_, y < startY_ ? y : startY_, x < startX_ ? startX_ : x, y < startY_ ? startY_ : y};
  }

  bool selecting_ = false;
  int startX_ = 0, startY_ = 0;
  int currentX_ = 0, currentY_ = 0;
};

// Tells callback how a selection on window ended: PointClicked for a point,
// RectSelected for a rectangle.
inline void ReportSelection(CMainWindowEventInterface &callback, WidgetHandle window, CRubberBand::Release release,
                            const SelectionRectangle &selection) {
  if (release == CRubberBand::Release::ePoint)
    callback.PointClicked(window, selection.left, selection.top);
  else if (release == CRubberBand::Release::eRectangle)
    callback.RectSelected(window, selection.left, selection.top, selection.right, selection.bottom);
}

}  // namespace kivo::detail
