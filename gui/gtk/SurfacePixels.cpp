#include "kivo/gui/gtk/SurfacePixels.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint32_t kPureBlue = 0x000000FF;

std::uint32_t *RowOf(unsigned char *pixels, std::int32_t stride, std::int64_t y) {
  return reinterpret_cast<std::uint32_t *>(pixels + y * stride);
}

// Writes one pure blue pixel, or nothing when (x, y) lies outside the picture.
void PutBlue(unsigned char *pixels, std::int32_t stride, int width, int height, std::int64_t x, std::int64_t y) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  RowOf(pixels, stride, y)[x] = kPureBlue;
}

}  // namespace

void ConvertToSurface(const CRasterImage &image, unsigned char *pixels, std::int32_t stride) {
  if (image.pixels == nullptr || pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = grey ? width : 3 * width;
  for (std::int32_t y = 0; y < image.height; ++y) {
    const unsigned char *source = image.pixels + static_cast<std::size_t>(y) * sourceRow;
    std::uint32_t *target = RowOf(pixels, stride, y);
    if (grey) {
      for (std::size_t x = 0; x < width; ++x) target[x] = source[x] * 0x00010101u;
    } else {
      for (std::size_t x = 0; x < width; ++x)
        target[x] = (std::uint32_t{source[3 * x]} << 16) | (std::uint32_t{source[3 * x + 1]} << 8) | source[3 * x + 2];
    }
  }
}

void DrawSelectionFrame(unsigned char *pixels, std::int32_t stride, int width, int height, int minX, int minY, int maxX,
                        int maxY) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  if (maxX >= width) maxX = width - 1;
  if (maxY >= height) maxY = height - 1;
  // Bounds in 64 bits, so that extreme coordinates cannot overflow; only the
  // part of each edge that lies in the picture is visited.
  const std::int64_t right = static_cast<std::int64_t>(maxX) - 1;
  const std::int64_t bottom = static_cast<std::int64_t>(maxY) - 1;
  for (std::int64_t x = minX < 0 ? 0 : minX; x <= right; ++x) {
    PutBlue(pixels, stride, width, height, x, minY);
    PutBlue(pixels, stride, width, height, x, bottom);
  }
  const std::int64_t top = static_cast<std::int64_t>(minY) + 1;
  for (std::int64_t y = top < 0 ? 0 : top; y <= bottom; ++y) {
    PutBlue(pixels, stride, width, height, minX, y);
    PutBlue(pixels, stride, width, height, right, y);
  }
}
