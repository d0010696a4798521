/*
 * Sizes, scales and colours pictures for display, and turns shown pixels back into picture pixels.
 * A fitted view takes its size from FittedSize and its pixels from ScaleNearest, while
 * PictureRegionOf goes the other way and widens a selection to whole picture pixels. The functions
 * keep no state and work in integers, with 64-bit products where a width and a height or two sizes
 * are multiplied. The images they fill must already have their size and type.
 */
#include "kivo/workbench/PictureView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

PictureSize FittedSize(int width, int height, int boxWidth, int boxHeight) {
  // Also keeps empty sizes away from the divisions below; a small picture is never enlarged.
  if (width <= 0 || height <= 0 || (width <= boxWidth && height <= boxHeight)) return {width, height};
  // Integer arithmetic, so that the result does not hang on a float's last bit.
  const auto rounded = [](std::int64_t numerator, std::int64_t denominator) {
    // Rounds halves up: 1000 by 333 in a 400 by 400 box gives 133200 / 1000 = 133.2, so the height
    // becomes 133.
    return std::max(1, static_cast<int>((2 * numerator + denominator) / (2 * denominator)));
  };
  // Compares the two aspect ratios by cross-multiplying, without a division. When the picture is
  // no wider in shape than the box, the height is the tighter side.
  if (static_cast<std::int64_t>(width) * boxHeight <= static_cast<std::int64_t>(height) * boxWidth)
    return {rounded(static_cast<std::int64_t>(width) * boxHeight, height), boxHeight};
  return {boxWidth, rounded(static_cast<std::int64_t>(height) * boxWidth, width)};
}

void ScaleNearest(const CRasterImage &source, CRasterImage &target) {
  const int bytes = source.bytesPerPixel;
  if (target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) return;
  // The source columns are the same in each row, so they are worked out once. Scaling 5 columns to
  // 2 takes columns 1 * 5 / 4 = 1 and 3 * 5 / 4 = 3; the quotient stays below the source width, so
  // no clamp is needed.
  std::vector<int> sourceColumn(static_cast<size_t>(target.width));
  for (int x = 0; x < target.width; ++x)
    sourceColumn[static_cast<size_t>(x)] =
        static_cast<int>((static_cast<std::int64_t>(2 * x + 1) * source.width) / (2 * target.width));
  for (int y = 0; y < target.height; ++y) {
    const int sourceY = static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * source.height) / (2 * target.height));
    // Rows lie end to end without padding, in the source and the target alike.
    const unsigned char *from = source.pixels + static_cast<size_t>(sourceY) * source.width * bytes;
    unsigned char *to = target.pixels + static_cast<size_t>(y) * target.width * bytes;
    for (int x = 0; x < target.width; ++x)
      std::memcpy(to + static_cast<size_t>(x) * bytes, from + static_cast<size_t>(sourceColumn[x]) * bytes,
                  static_cast<size_t>(bytes));
  }
}

void ComposeOverlay(const CRasterImage &original, const CRasterImage &result, CRasterImage &overlay) {
  const size_t count = static_cast<size_t>(original.width) * original.height;
  // Any type other than eGray8 is read as three interleaved bytes per pixel.
  const bool grey = original.type == eGray8;
  for (size_t i = 0; i < count; ++i) {
    unsigned char *to = overlay.pixels + 3 * i;
    if (result.pixels[i] == 0) {
      to[0] = 255;
      to[1] = 0;
      to[2] = 0;
    } else if (grey) {
      to[0] = to[1] = to[2] = original.pixels[i];
    } else {
      std::memcpy(to, original.pixels + 3 * i, 3);
    }
  }
}

namespace {

// The picture's first and last pixel along one axis for shown pixels
// first..last of shown: the cells that scaling gives them, end to end.
void MapBack(int first, int last, int shown, int start, int covered, std::int32_t &from, std::int32_t &to) {
  first = std::clamp(first, 0, shown - 1);
  // Clamping from first upwards leaves at least one pixel, even for a reversed range. shown must
  // be at least 1.
  last = std::clamp(last, first, shown - 1);
  from = start + static_cast<int>(static_cast<std::int64_t>(first) * covered / shown);
  // The start rounds down and the end rounds up, so a partly covered picture pixel counts. With 10
  // picture pixels shown as 4, shown pixel 1 gives 10 / 4 = 2 to 23 / 4 - 1 = 4; shown pixel 0
  // gives 0 to 2, so neighbours may share a pixel.
  to = start + static_cast<int>((static_cast<std::int64_t>(last + 1) * covered + shown - 1) / shown) - 1;
}

}  // namespace

RegionOfInterest PictureRegionOf(const PicturePart &part, int shownWidth, int shownHeight, int minX, int minY, int maxX,
                                 int maxY) {
  RegionOfInterest region{};
  MapBack(minX, maxX, shownWidth, part.x, part.width, region.minX, region.maxX);
  MapBack(minY, maxY, shownHeight, part.y, part.height, region.minY, region.maxY);
  return region;
}
