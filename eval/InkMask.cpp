/*
 * Reduces a raster image to ink flags by testing for pure black, so even a grey of 1 becomes
 * background.
 */
#include "kivo/eval/InkMask.h"

InkMask InkOf(const CRasterImage &image) {
  InkMask mask;
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return mask;
  mask.width = image.width;
  mask.height = image.height;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  mask.ink.resize(count);
  const unsigned char *p = image.pixels;
  for (std::size_t i = 0; i < count; ++i) {
    switch (image.type) {
      case eRGB24Interleaved:
        mask.ink[i] = (p[3 * i] | p[3 * i + 1] | p[3 * i + 2]) == 0;
        break;
      case eRGB24Planar:
        // Each plane is count bytes long; the OR is 0 just when all three samples are 0.
        mask.ink[i] = (p[i] | p[count + i] | p[2 * count + i]) == 0;
        break;
      default:
        mask.ink[i] = p[i] == 0;
        break;
    }
  }
  return mask;
}
