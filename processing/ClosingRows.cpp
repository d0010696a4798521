/*
 * Closes a binary picture row by row, with two rings of span rows instead of whole images. Each
 * row given to Take is dilated along its length, Advance completes the dilation down the columns
 * and then erodes, and emit receives the result rows in order. Results lag 2r rows behind the
 * input, so Finish must follow the last Take to bring out the rest.
 */
#include "kivo/processing/detail/ClosingRows.h"

#include <algorithm>
#include <cstddef>

#include "kivo/processing/detail/PipelineRows.h"

namespace kivo::detail {

CClosingRows::CClosingRows(int width, int height, int maskSize, std::function<bool(const std::uint8_t *)> emit)
    : n(width),
      h(height),
      r((maskSize - 1) / 2),
      span(2 * r + 1),
      empty(width < span || height < span),
      emit(std::move(emit)),
      across(static_cast<std::size_t>(span) * static_cast<std::size_t>(width)),
      dilated(static_cast<std::size_t>(span) * static_cast<std::size_t>(width)),
      zero(static_cast<std::size_t>(width), 0),
      row(static_cast<std::size_t>(width)),
      out(static_cast<std::size_t>(width)),
      window(static_cast<std::size_t>(span)) {}

// Rows y and y + span share a slot: with r = 1, row 3 overwrites row 0. y must not be negative.
std::uint8_t *CClosingRows::Slot(std::vector<std::uint8_t> &ring, int y) {
  return ring.data() + static_cast<std::size_t>(y % span) * static_cast<std::size_t>(n);
}

bool CClosingRows::Take(const std::uint8_t *in) {
  const int y = taken++;
  // No block fits the picture, so each row is answered at once with zeros and Finish owes nothing.
  if (empty) return emit(zero.data());
  std::uint8_t *target = Slot(across, y);
  if (y >= r && y < h - r) {
    // The dilation's sources: the row's pixels inside the scan rectangle.
    std::fill_n(row.begin(), r, std::uint8_t{0});
    for (int x = r; x < n - r; ++x) row[static_cast<std::size_t>(x)] = in[x] != 0 ? 255 : 0;
    std::fill_n(row.begin() + (n - r), r, std::uint8_t{0});
    DilatedRow(row.data(), n, r, target);
  } else {
    std::fill_n(target, static_cast<std::size_t>(n), std::uint8_t{0});
  }
  return Advance(y);
}

// After row y across: the dilation of row y - r down its column, then the
// erosion of row y - 2r.
bool CClosingRows::Advance(int y) {
  const int j = y - r;
  if (j >= 0 && j < h) {
    for (int m = 0; m < span; ++m) {
      const int source = j - r + m;
      // Rows above the picture have no slot, so the zero row stands in for them.
      window[static_cast<std::size_t>(m)] = source >= 0 ? Slot(across, source) : zero.data();
    }
    OrOfRows(window.data(), span, n, Slot(dilated, j));
  }
  const int k = j - r;
  if (k < 0 || k >= h) return true;
  // The erosion sets nothing within r rows of the top or bottom edge.
  if (k < r || k >= h - r) return emit(zero.data());
  for (int m = 0; m < span; ++m) window[static_cast<std::size_t>(m)] = Slot(dilated, k - r + m);
  AndOfRows(window.data(), span, n, row.data());
  ErodedRow(row.data(), n, r, out.data());
  return emit(out.data());
}

// With r = 1 and h = 5, the five Take calls emit rows 0 to 2, and rows 5 and 6, fed here as zeros,
// bring out 3 and 4.
bool CClosingRows::Finish() {
  if (empty) return true;
  for (int y = h; y < h + 2 * r; ++y) {
    std::fill_n(Slot(across, y), static_cast<std::size_t>(n), std::uint8_t{0});
    if (!Advance(y)) return false;
  }
  return true;
}

}  // namespace kivo::detail
