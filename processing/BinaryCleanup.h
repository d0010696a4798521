#pragma once
/// \file
/// Clean-ups of binary images beside the opening: a closing, and the removal
/// of small specks of ink. Grey or binary input (any nonzero byte counts as
/// set, as in the morphology), binary output: 255 set, 0 not set. Ink is the
/// unset pixels, 0, as a threshold writes the dark pixels of a page. Each
/// checks its images as the morphology does and prints its line on a
/// mismatch; output may be input, or another record over its buffer. Both are
/// linear in the pixel count whatever the mask or area, and use memory
/// proportional to it.

#include "kivo/image/RasterImage.h"

namespace ImageProcessor {

/// Dilation then erosion with the same square mask: exactly
/// Erode(Dilate(input, work, maskSize), output, maskSize) as those two
/// operations compute it on the whole image (sources and results within the
/// scan rectangle only, so a frame r = (maskSize - 1) / 2 pixels wide along
/// the border is 0). It fills the gaps of the set pixels narrower than the
/// mask: on a page, where ink is 0, it removes strokes and specks of ink
/// thinner than the mask. A mask size below 2 prints the mask-size line.
void Close(const CRasterImage &input, CRasterImage &output, int maskSize);

/// Every 8-connected component of ink with fewer than minimumArea pixels
/// becomes set (255); every other pixel is kept, as 255 or 0. A minimumArea
/// of 1 or less removes nothing.
void Despeckle(const CRasterImage &input, CRasterImage &output, int minimumArea);

}  // namespace ImageProcessor
