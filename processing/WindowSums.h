#pragma once
// Running sums over the w x w windows of a grey image, row by row: each
// row's sums cost a constant number of steps per pixel, whatever w, and the
// memory is two column arrays of the image's width.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"

enum class WindowBorder {
  eClipped,   // only the pixels inside the image count
  eRepeated,  // the border pixels repeat outwards: always w^2 pixels
};

class CWindowSums {
 public:
  CWindowSums(const CRasterImage &grey, int radius, WindowBorder border);

  // Moves to row y (0, then each next row in turn) and calls
  // visit(x, n, S, Q) for every pixel of the row, left to right.
  template <class Visit>
  void VisitRow(int y, Visit &&visit);

 private:
  void AddRow(int y, int sign);
  int Clamped(int i, int size) const { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

  const CRasterImage &grey;
  int radius;
  WindowBorder border;
  std::vector<std::uint32_t> columnSums;
  std::vector<std::uint32_t> columnSquares;
};

template <class Visit>
void CWindowSums::VisitRow(int y, Visit &&visit) {
  const int width = grey.width, height = grey.height;
  if (y == 0) {
    for (int i = -radius; i <= radius; ++i) {
      if (border == WindowBorder::eRepeated || (i >= 0 && i < height)) AddRow(Clamped(i, height), 1);
    }
  } else {
    const int in = y + radius, out = y - radius - 1;
    if (border == WindowBorder::eRepeated) {
      AddRow(Clamped(in, height), 1);
      AddRow(Clamped(out, height), -1);
    } else {
      if (in < height) AddRow(in, 1);
      if (out >= 0) AddRow(out, -1);
    }
  }
  const bool clipped = border == WindowBorder::eClipped;
  const std::int64_t rows =
      clipped ? (y + radius < height ? y + radius : height - 1) - (y - radius > 0 ? y - radius : 0) + 1
              : 2 * radius + 1;
  std::int64_t sum = 0, squares = 0, columns = 0;
  for (int i = -radius; i <= radius; ++i) {
    if (clipped && (i < 0 || i >= width)) continue;
    sum += columnSums[Clamped(i, width)];
    squares += columnSquares[Clamped(i, width)];
    ++columns;
  }
  for (int x = 0;; ++x) {
    visit(x, rows * columns, sum, squares);
    if (x + 1 == width) break;
    const int in = x + 1 + radius, out = x - radius;
    if (clipped) {
      if (in < width) {
        sum += columnSums[in];
        squares += columnSquares[in];
        ++columns;
      }
      if (out >= 0) {
        sum -= columnSums[out];
        squares -= columnSquares[out];
        --columns;
      }
    } else {
      sum += std::int64_t{columnSums[Clamped(in, width)]} - columnSums[Clamped(out, width)];
      squares += std::int64_t{columnSquares[Clamped(in, width)]} - columnSquares[Clamped(out, width)];
    }
  }
}
