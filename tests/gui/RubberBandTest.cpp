/*
 * Checks the rubber-band selection in two layers: the state machine that turns button presses,
 * moves and a release into a rectangle, and the function that passes a finished selection on to
 * the window's event interface. The first tests drive one band through a sequence of calls and
 * check the old and new frames as well as the outcome of the release. A selection lives from a
 * successful press until the release or a second press, so the order of the calls is part of what
 * is tested. The last test needs no band: it feeds outcomes in directly and reads back what a
 * recording event interface received.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kivo/gui/RubberBand.h"

using namespace kivo::detail;

namespace {

constexpr int kWidth = 64, kHeight = 48;

using Press = CRubberBand::Press;
using Release = CRubberBand::Release;

// Uses EXPECT rather than ASSERT, so one wrong edge does not hide the other three.
void ExpectRectangle(const SelectionRectangle &r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

TEST(RubberBand, DragEndsAsTheRectangleBetweenStartAndLastCorner) {
  CRubberBand band;
  SelectionRectangle oldFrame{}, newFrame{}, frame{};
  EXPECT_EQ(band.PressAt(10, 20, kWidth, kHeight), Press::eStarted);
  EXPECT_FALSE(band.FrameToDraw(frame));  // the corner has not left the start
  ASSERT_TRUE(band.MoveTo(7, 30, kWidth, kHeight, oldFrame, newFrame));
  // Before the first move the old frame is the empty rectangle at the start, with both corners at
  // 10, 20.
  ExpectRectangle(oldFrame, 10, 20, 10, 20);
  // The edges come out ordered whichever way the drag goes: x went left from 10 to 7, so left is 7
  // and right is 10, while y went down from 20 to 30.
  ExpectRectangle(newFrame, 7, 20, 10, 30);
  ASSERT_TRUE(band.MoveTo(5, 40, kWidth, kHeight, oldFrame, newFrame));
  ExpectRectangle(oldFrame, 7, 20, 10, 30);
  ExpectRectangle(newFrame, 5, 20, 10, 40);
  ASSERT_TRUE(band.FrameToDraw(frame));
  ExpectRectangle(frame, 5, 20, 10, 40);

  SelectionRectangle selection{};
  EXPECT_EQ(band.ReleaseButton(selection), Release::eRectangle);
  ExpectRectangle(selection, 5, 20, 10, 40);
  EXPECT_FALSE(band.InProgress());
  // The first release ended the selection, so a second one has nothing to report.
  EXPECT_EQ(band.ReleaseButton(selection), Release::eNothing);
}

TEST(RubberBand, ReleaseWhereTheCornerStartedIsAPoint) {
  CRubberBand band;
  SelectionRectangle oldFrame{}, newFrame{}, selection{};
  band.PressAt(3, 4, kWidth, kHeight);
  band.MoveTo(9, 9, kWidth, kHeight, oldFrame, newFrame);
  // Only the last corner counts: the detour to 9, 9 leaves no trace once the corner is back at 3,
  // 4.
  band.MoveTo(3, 4, kWidth, kHeight, oldFrame, newFrame);
  EXPECT_EQ(band.ReleaseButton(selection), Release::ePoint);
  EXPECT_EQ(selection.left, 3);
  EXPECT_EQ(selection.top, 4);
}

TEST(RubberBand, MovesOutsideThePictureKeepTheLastCornerInside) {
  CRubberBand band;
  SelectionRectangle oldFrame{}, newFrame{}, selection{};
  band.PressAt(1, 1, kWidth, kHeight);
  // 63, 47 is the last pixel inside a 64 by 48 picture; the loop below starts one past it.
  band.MoveTo(kWidth - 1, kHeight - 1, kWidth, kHeight, oldFrame, newFrame);
  // The last pair holds the smallest int, written as a difference because 2147483648 does not fit
  // an int before the minus sign applies.
  for (const auto &[x, y] : {std::pair{kWidth, 5}, {5, kHeight}, {-1, 5}, {5, -1}, {-2147483647 - 1, 0}})
    EXPECT_FALSE(band.MoveTo(x, y, kWidth, kHeight, oldFrame, newFrame)) << x << "," << y;
  EXPECT_EQ(band.ReleaseButton(selection), Release::eRectangle);
  ExpectRectangle(selection, 1, 1, kWidth - 1, kHeight - 1);
}

TEST(RubberBand, PressOutsideThePictureStartsNothing) {
  CRubberBand band;
  SelectionRectangle oldFrame{}, newFrame{}, selection{};
  // One band serves all four presses, so a refused press must also leave it idle for the next
  // round.
  for (const auto &[x, y] : {std::pair{kWidth, 0}, {0, kHeight}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(band.PressAt(x, y, kWidth, kHeight), Press::eOutside) << x << "," << y;
    EXPECT_FALSE(band.MoveTo(2, 2, kWidth, kHeight, oldFrame, newFrame));
    EXPECT_EQ(band.ReleaseButton(selection), Release::eNothing);
  }
  EXPECT_EQ(band.PressAt(0, 0, 0, 0), Press::eOutside);  // no picture yet
}

TEST(RubberBand, PressDuringASelectionDropsItUnreported) {
  CRubberBand band;
  SelectionRectangle oldFrame{}, newFrame{}, frame{}, selection{};
  band.PressAt(2, 2, kWidth, kHeight);
  band.MoveTo(8, 8, kWidth, kHeight, oldFrame, newFrame);
  // The second press only ends the running selection; it does not start one at 20, 20. That takes
  // a third press.
  EXPECT_EQ(band.PressAt(20, 20, kWidth, kHeight), Press::eDropped);
  EXPECT_FALSE(band.InProgress());
  EXPECT_FALSE(band.FrameToDraw(frame));
  EXPECT_EQ(band.ReleaseButton(selection), Release::eNothing);
  EXPECT_EQ(band.PressAt(20, 20, kWidth, kHeight), Press::eStarted);  // the next press starts afresh
}

// Records what ReportSelection passes on.
struct SelectionRecorder : CMainWindowEventInterface {
  void RectSelected(WidgetHandle widget, int minX, int minY, int maxX, int maxY) override {
    calls.push_back({widget, 'R', minX, minY, maxX, maxY});
  }
  void PointClicked(WidgetHandle widget, int x, int y) override { calls.push_back({widget, 'P', x, y, 0, 0}); }
  // For kind 'R' the numbers are minimum x, minimum y, maximum x and maximum y; for 'P' they are x
  // and y, with c and d zero.
  struct Call {
    WidgetHandle widget;
    char kind;
    int a, b, c, d;
  };
  std::vector<Call> calls;
};

TEST(RubberBand, ReportSelectionCallsTheEventForEachOutcome) {
  SelectionRecorder recorder;
  // Any non-null number will do, since the recorder only stores the handle for comparison.
  const WidgetHandle window = reinterpret_cast<WidgetHandle>(0x40);
  ReportSelection(recorder, window, Release::eNothing, {1, 2, 3, 4});
  ReportSelection(recorder, window, Release::ePoint, {5, 6, 5, 6});
  ReportSelection(recorder, window, Release::eRectangle, {1, 2, 3, 4});
  // Three reports make two calls, because eNothing makes none. The ASSERT protects the indexing
  // that follows.
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0].widget, window);
  EXPECT_EQ(recorder.calls[0].kind, 'P');
  EXPECT_EQ(recorder.calls[0].a, 5);
  EXPECT_EQ(recorder.calls[0].b, 6);
  EXPECT_EQ(recorder.calls[1].kind, 'R');
  EXPECT_EQ(recorder.calls[1].a, 1);
  EXPECT_EQ(recorder.calls[1].d, 4);
}

}  // namespace
