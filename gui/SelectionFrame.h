#pragma once
// The rubber-band frame that every window system draws into its display
// buffer while a selection is dragged out on an image window: a one-pixel
// outline of the pixel rectangle (minX, minY) to (maxX - 1, maxY - 1), after
// maxX and maxY are clamped to the last column and row. The right and bottom
// edges thus lie one pixel inside maxX and maxY. Only pixels inside the
// width by height picture are visited.

#include <cstdint>

namespace kivo::detail {

// Calls put(x, y) for every pixel of the frame that lies in the picture.
template <class PutPixel>
void ForEachSelectionFramePixel(int width, int height, int minX, int minY, int maxX, int maxY, PutPixel put) {
  if (width <= 0 || height <= 0) return;
  if (maxX >= width) maxX = width - 1;
  if (maxY >= height) maxY = height - 1;
  const auto inside = [&](std::int64_t x, std::int64_t y) { return x >= 0 && x < width && y >= 0 && y < height; };
  const auto visit = [&](std::int64_t x, std::int64_t y) {
    if (inside(x, y)) put(static_cast<int>(x), static_cast<int>(y));
  };
  // Bounds in 64 bits, so that extreme coordinates cannot overflow; only the
  // part of each edge that lies in the picture is visited.
  const std::int64_t right = static_cast<std::int64_t>(maxX) - 1;
  const std::int64_t bottom = static_cast<std::int64_t>(maxY) - 1;
  for (std::int64_t x = minX < 0 ? 0 : minX; x <= right; ++x) {
    visit(x, minY);
    visit(x, bottom);
  }
  const std::int64_t top = static_cast<std::int64_t>(minY) + 1;
  for (std::int64_t y = top < 0 ? 0 : top; y <= bottom; ++y) {
    visit(minX, y);
    visit(right, y);
  }
}

}  // namespace kivo::detail
