#pragma once
// The histogram window's picture: 256 bars of the grey values' counts,
// scaled to the tallest, linearly or logarithmically, on white, with the
// level marked by a red column; and the counts of a region of the picture.

#include "kivo/image/RasterImage.h"
#include "kivo/processing/GreyHistogram.h"

enum class BarScale { eLinear, eLogarithmic };

// Draws into canvas (interleaved colour, 256 pixels wide, any height) one
// column per grey value: a dark bar from the bottom, as tall against the
// canvas as its count against the largest count (with scale logarithmic:
// as log(1 + count) against log(1 + largest)); the column of level (0 to
// 255; any other level marks nothing) red from top to bottom.
void DrawHistogram(const GreyHistogram &histogram, int level, BarScale scale, CRasterImage &canvas);

// The counts of grey's values (an eGray8 image) in region, whose corners lie
// inside the image.
void CountRegion(const CRasterImage &grey, const RegionOfInterest &region, GreyHistogram &histogram);
