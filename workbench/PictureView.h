#pragma once
// What the workbench's picture window shows: the result, the original, or
// the result's ink (its black pixels) in red over the original; fitted to the
// view with nearest-neighbour scaling, so that binary pixels stay sharp, or
// at 1:1 cut to the view.

#include "kivo/image/RasterImage.h"

enum class PictureMode { eResult = 0, eOriginal = 1, eOverlay = 2 };

struct PictureSize {
  int width, height;
  bool operator==(const PictureSize &) const = default;
};

// The size of width by height scaled down to fit boxWidth by boxHeight, the
// tighter side filling the box and the other rounded to the nearest pixel
// (at least 1); unchanged when it fits already. Fitting a fitted size into
// itself changes nothing, so a view made for a picture shows it whole.
PictureSize FittedSize(int width, int height, int boxWidth, int boxHeight);

// Fills target (grey or interleaved colour, of its own size) from source of
// the same type, each target pixel taking the source pixel under its centre.
void ScaleNearest(const CRasterImage &source, CRasterImage &target);

// Writes into overlay (interleaved colour, the size of original) the
// original, grey or interleaved colour, with red where result (grey) is 0.
void ComposeOverlay(const CRasterImage &original, const CRasterImage &result, CRasterImage &overlay);

// The part of a picture that a shown record holds: its first column and
// row and its size, in the picture's pixels (the whole picture when fitted,
// the view's size at 1:1).
struct PicturePart {
  int x, y, width, height;
};

// The picture's pixels under the shown record's pixels minX..maxX by
// minY..maxY (inclusive, clamped to the record of shownWidth by
// shownHeight), where the record shows part scaled to its size: every
// picture pixel that some selected record pixel stands for.
RegionOfInterest PictureRegionOf(const PicturePart &part, int shownWidth, int shownHeight, int minX, int minY, int maxX,
                                 int maxY);
