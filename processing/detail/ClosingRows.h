#pragma once
// The closing of a stream of binary rows, as ImageProcessor::Close computes
// it on the whole image: the set pixels of the scan rectangle (r from the
// border) dilated by the square mask (the block clipped to the image), then
// eroded, set only inside the scan rectangle. Each output row k follows
// input row k + 2r; two rings of 2r + 1 rows are held.

#include <cstdint>
#include <functional>
#include <vector>

namespace kivo::detail {

class CClosingRows {
 public:
  // emit takes each output row (width bytes of 0 or 255) in order; false
  // stops the rows.
  CClosingRows(int width, int height, int maskSize, std::function<bool(const std::uint8_t *)> emit);

  // The next input row (0 unset, anything else set).
  bool Take(const std::uint8_t *row);
  // After the last input row: the rows still held.
  bool Finish();

 private:
  bool Advance(int y);
  std::uint8_t *Slot(std::vector<std::uint8_t> &ring, int row);

  const int n, h, r, span;
  const bool empty;  // no pixel's block lies inside the image: every row 0
  const std::function<bool(const std::uint8_t *)> emit;
  std::vector<std::uint8_t> across, dilated, zero, row, out;
  std::vector<const std::uint8_t *> window;
  int taken = 0;
};

}  // namespace kivo::detail
