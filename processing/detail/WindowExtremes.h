#pragma once
// Bernsen's local threshold: the smallest and largest value of each w x w
// window (clipped at the borders) by monotone queues, first down each
// column, then along each row, so that every pixel costs a constant number
// of steps on average whatever w. Each column's two queues have room for w
// row numbers: 8 w bytes a column.

#include <memory>

#include "kivo/processing/detail/LocalRows.h"

namespace kivo::detail {

// 255 where the window's contrast hi - lo is at least contrastLimit and
// 2p > lo + hi, or where it is below and lo + hi >= 256; 0 elsewhere. Rows
// from row 0, each in turn.
std::unique_ptr<CLocalRows> MakeBernsenRows(CGreyRows &grey, int radius, int contrastLimit);

// The decision of one pixel from its window's extremes.
inline bool BernsenSets(int p, int lo, int hi, int contrastLimit) {
  return hi - lo >= contrastLimit ? 2 * p > lo + hi : lo + hi >= 256;
}

}  // namespace kivo::detail
