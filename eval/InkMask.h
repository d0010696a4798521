#pragma once
// Binary images as the measures read them: one byte per pixel, 1 for ink and
// 0 for background, row after row.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"

struct InkMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // width * height entries, 1 = ink

  std::size_t PixelCount() const { return ink.size(); }
  bool SameSize(const InkMask &other) const { return width == other.width && height == other.height; }
};

// Ink is black: a pixel whose every channel is 0, as the toolkit's binary
// images write it; any other pixel is background. Grey, interleaved and
// planar colour images are read; a record without pixels gives an empty mask.
InkMask InkOf(const CRasterImage &image);
