#pragma once
// The one-pass pipeline's three stages, a row at a time, each keeping the
// last 2r + 1 rows it made in a ring:
//  1. the thresholded row i, eroded across (for the 3x3 mask: as it is);
//  2. row j = i - r of the erosion, dilated across (3x3: the erosion row);
//     0 closer than r to the top or bottom, where the mask leaves the image;
//  3. row k = j - r of the result, the dilation down the rows of stage 2,
//     rows outside the image counting as 0.
// So each input row is read once and each output row written once, and the
// working rows stay in the cache. Where the rows come from and go to is the
// Ends' business (an image in memory, or a reader and a writer):
//   bool Binarize(int i, std::uint8_t *out)  input row i, thresholded into
//     out; called for i = 0, 1, ...
//   std::uint8_t *OutputRow(int k)   where result row k is made;
//   bool Emit(int k, const std::uint8_t *row)  result row k is complete.
// A false from either stops the pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kivo/processing/detail/PipelineRows.h"

namespace kivo::detail {

template <class Ends>
class CRowStages {
 public:
  CRowStages(int width, int height, int maskSize, Ends &ends)
      : ends_(ends),
        n_(width),
        h_(height),
        r_((maskSize - 1) / 2),
        span_(2 * r_ + 1),
        unitMask_(r_ == 1 && n_ >= 3),
        rowBytes_(static_cast<std::size_t>(n_)),
        eroded_(span_ * rowBytes_),
        dilated_(span_ * rowBytes_),
        zero_(rowBytes_, 0),
        row_(rowBytes_),
        scratch_(rowBytes_ + 2),
        window_(static_cast<std::size_t>(span_)) {}

  // Output rows [first, last), from the input rows they depend on.
  bool Run(int first, int last) {
    const int erodedFirst = std::max(0, first - r_);
    newest_ = std::max(0, first - 2 * r_);
    newestSlot_ = newest_ % span_;
    for (int i = newest_; i < last + 2 * r_; ++i, newestSlot_ = newestSlot_ + 1 == span_ ? 0 : newestSlot_ + 1) {
      newest_ = i;
      if (i < h_ && !MakeErodedRow(i)) return false;
      const int j = i - r_;
      if (j >= erodedFirst && j < h_) MakeDilatedRow(j);
      const int k = j - r_;
      if (k >= first && k < last && !MakeOutputRow(k)) return false;
    }
    return true;
  }

 private:
  // Row row's place in a ring: rows go to slot row % span, which is found
  // from the newest row's slot without a division (rows in use lie at most
  // 3r rows above the newest one).
  std::uint8_t *Slot(std::vector<std::uint8_t> &ring, int row) {
    int slot = newestSlot_ + (row - newest_);
    while (slot < 0) slot += span_;
    return ring.data() + static_cast<std::size_t>(slot) * rowBytes_;
  }

  bool MakeErodedRow(int i) {
    std::uint8_t *slot = Slot(eroded_, i);
    if (unitMask_) return ends_.Binarize(i, slot);
    if (!ends_.Binarize(i, row_.data())) return false;
    ErodedRow(row_.data(), n_, r_, slot);
    return true;
  }

  void MakeDilatedRow(int j) {
    std::uint8_t *slot = Slot(dilated_, j);
    if (j < r_ || j >= h_ - r_) {
      std::fill_n(slot, rowBytes_, std::uint8_t{0});
      return;
    }
    if (unitMask_)
      return Eroded3x3Row(Slot(eroded_, j - 1), Slot(eroded_, j), Slot(eroded_, j + 1), n_, slot, scratch_.data());
    for (int m = 0; m < span_; ++m) window_[static_cast<std::size_t>(m)] = Slot(eroded_, j - r_ + m);
    AndOfRows(window_.data(), span_, n_, row_.data());
    DilatedRow(row_.data(), n_, r_, slot);
  }

  bool MakeOutputRow(int k) {
    for (int m = 0; m < span_; ++m) {
      const int row = k - r_ + m;
      window_[static_cast<std::size_t>(m)] = row >= 0 && row < h_ ? Slot(dilated_, row) : zero_.data();
    }
    std::uint8_t *out = ends_.OutputRow(k);
    if (unitMask_) {
      Dilated3x3Row(window_[0], window_[1], window_[2], n_, out, scratch_.data());
    } else {
      OrOfRows(window_.data(), span_, n_, out);
    }
    return ends_.Emit(k, out);
  }

  Ends &ends_;
  const int n_, h_, r_, span_;
  const bool unitMask_;
  const std::size_t rowBytes_;
  int newest_ = 0, newestSlot_ = 0;  // the newest input row and its slot
  std::vector<std::uint8_t> eroded_, dilated_, zero_, row_, scratch_;
  std::vector<const std::uint8_t *> window_;
};

// The thresholded image alone (masks below 2), through the same Ends.
template <class Ends>
bool RunThresholdRows(int height, Ends &ends) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t *out = ends.OutputRow(y);
    if (!ends.Binarize(y, out) || !ends.Emit(y, out)) return false;
  }
  return true;
}

}  // namespace kivo::detail
