#pragma once
// The histogram window's picture: 256 bars of the grey values' counts,
// scaled to the tallest, on white, with the level marked by a red column.

#include "kivo/image/RasterImage.h"
#include "kivo/processing/GreyHistogram.h"

// Draws into canvas (interleaved colour, 256 pixels wide, any height) one
// column per grey value: a dark bar from the bottom, as tall against the
// canvas as its count against the largest count; the column of level (0 to
// 255) red from top to bottom.
void DrawHistogram(const GreyHistogram &histogram, int level, CRasterImage &canvas);
