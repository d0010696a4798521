#include "kivo/processing/WindowSums.h"

CWindowSums::CWindowSums(const CRasterImage &grey, int radius, WindowBorder border)
    : grey(grey),
      radius(radius),
      border(border),
      columnSums(static_cast<std::size_t>(grey.width), 0),
      columnSquares(static_cast<std::size_t>(grey.width), 0) {}

// Column sums stay below 2^27: at most 1023 rows of squares up to 255^2.
// Removing a row adds its values times 2^32 - 1, which wraps to subtracting.
void CWindowSums::AddRow(int y, int sign) {
  const std::uint8_t *row = grey.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width);
  const std::uint32_t factor = static_cast<std::uint32_t>(sign);  // 1, or 2^32 - 1 for -1
  for (int x = 0; x < grey.width; ++x) {
    columnSums[x] += factor * row[x];
    columnSquares[x] += factor * (std::uint32_t{row[x]} * row[x]);
  }
}
