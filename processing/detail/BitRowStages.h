#pragma once
// The one-pass pipeline's stages for the masks whose reach is one pixel (3
// and 4), on rows of bits (BitRows.h): the thresholded rows, packed; the
// erosion's rows; the output row, the dilation unpacked into bytes. Each
// stage keeps the last three rows it made. Same Ends and same rows as
// CRowStages (RowStages.h), so that either serves a band; the Ends give the
// thresholded rows as bits too:
//   bool BinarizeBits(int i, std::uint8_t *scratch, std::uint64_t *bits)
//     input row i thresholded into bits (scratch: width bytes to use).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kivo/processing/detail/BitRows.h"

namespace kivo::detail {

template <class Ends>
class CBitRowStages {
 public:
  // width >= 3.
  CBitRowStages(int width, int height, Ends &ends)
      : ends_(ends),
        n_(width),
        h_(height),
        words_(static_cast<std::size_t>(BitWords(width))),
        thresholded_(3 * words_),
        eroded_(3 * words_),
        dilated_(words_),
        zero_(words_, 0),
        bytes_(static_cast<std::size_t>(width)) {}

  // Output rows [first, last), from the input rows they depend on.
  bool Run(int first, int last) {
    for (int i = std::max(0, first - 2); i < last + 2; ++i) {
      if (i < h_) {
        if (!ends_.BinarizeBits(i, bytes_.data(), Slot(thresholded_, i))) return false;
      }
      const int j = i - 1;
      if (j >= std::max(0, first - 1) && j < h_) MakeErodedRow(j);
      const int k = j - 1;
      if (k >= first && k < last && !MakeOutputRow(k)) return false;
    }
    return true;
  }

 private:
  std::uint64_t *Slot(std::vector<std::uint64_t> &ring, int row) {
    return ring.data() + static_cast<std::size_t>(row % 3) * words_;
  }

  // 0 in the first and last row, where the mask leaves the image.
  void MakeErodedRow(int j) {
    std::uint64_t *slot = Slot(eroded_, j);
    if (j < 1 || j >= h_ - 1) {
      std::fill_n(slot, words_, std::uint64_t{0});
      return;
    }
    ErodedBitRow(Slot(thresholded_, j - 1), Slot(thresholded_, j), Slot(thresholded_, j + 1), n_, slot);
  }

  // Rows outside the image count as 0.
  bool MakeOutputRow(int k) {
    const std::uint64_t *above = k >= 1 ? Slot(eroded_, k - 1) : zero_.data();
    const std::uint64_t *below = k + 1 < h_ ? Slot(eroded_, k + 1) : zero_.data();
    DilatedBitRow(above, Slot(eroded_, k), below, n_, dilated_.data());
    std::uint8_t *out = ends_.OutputRow(k);
    UnpackedRow(dilated_.data(), n_, out);
    return ends_.Emit(k, out);
  }

  Ends &ends_;
  const int n_, h_;
  const std::size_t words_;
  std::vector<std::uint64_t> thresholded_, eroded_, dilated_, zero_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kivo::detail
