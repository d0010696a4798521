#pragma once
// The incremental scan behind the 3x3 and the square-mask erosion and
// dilation. One pass over the scan rectangle in memory order carries two
// states: the column array (one byte per image column, for the pixel above)
// and the left flag (for the pixel to the left). With them a pixel inside a
// run costs one read (erosion) or one read and one write (dilation); the
// whole (2r+1)^2 block is touched only where both states are 0.

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// Inclusive bounds of the pixels that the scan visits: the erosion decides
// exactly these target pixels, the dilation uses exactly these input pixels
// as sources.
struct ScanRectangle {
  int x0, x1, y0, y1;

  bool Empty() const { return x0 > x1 || y0 > y1; }
};

// Without a region: the pixels whose block of radius r lies inside the image.
// With a region: the region shrunk by one pixel on every side (by 1 whatever
// the radius), each bound clamped on its own to r..size-r-1. An image smaller
// than 2r+1 in a direction gives an empty rectangle in that direction, so no
// block ever leaves the image.
ScanRectangle MorphologyScanRectangle(const RegionOfInterest *region, int width, int height, int r);

enum class MorphologyKind { eErosion, eDilation };

// Everything after the image checks: target image (a temporary one when input
// and output share their pixels), clearing of the target with region, the
// scan over rect, and the copy back of the region when working in place.
void RunMorphology(MorphologyKind kind, const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region,
                   int r, const ScanRectangle &rect);

// The scans themselves, over grey pixel buffers of the given width. columns
// holds width bytes, all 0 on entry. rect must be non-empty and keep every
// block of radius r inside the image.
void ErodeScan(const unsigned char *input, unsigned char *target, int width, int r, const ScanRectangle &rect,
               unsigned char *columns);
void DilateScan(const unsigned char *input, unsigned char *target, int width, int r, const ScanRectangle &rect,
                unsigned char *columns);

}  // namespace kivo::detail
