#pragma once
// A region clamped onto an image: each bound on its own, first raised to 0,
// then lowered to the largest index. A region wholly outside the image lands
// on the nearest border row or column.

#include "kivo/image/RasterImage.h"

struct ClampedRegion {
  int minX, minY, maxX, maxY;
  // Nothing to do: the bounds crossed, or the image has no pixels (clamping
  // would give bounds of -1 and address bytes before the buffer).
  bool empty;

  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

inline int ClampIndex(int value, int largest) {
  if (value < 0) value = 0;
  if (value > largest) value = largest;
  return value;
}

inline ClampedRegion ClampRegion(const RegionOfInterest &region, int width, int height) {
  ClampedRegion r;
  r.minX = ClampIndex(region.minX, width - 1);
  r.maxX = ClampIndex(region.maxX, width - 1);
  r.minY = ClampIndex(region.minY, height - 1);
  r.maxY = ClampIndex(region.maxY, height - 1);
  r.empty = width <= 0 || height <= 0 || r.minX > r.maxX || r.minY > r.maxY;
  return r;
}
