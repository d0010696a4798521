#pragma once
// Running sums over the w x w windows of a grey image, row by row: each
// row's sums cost a constant number of steps per pixel, whatever w. The
// memory is a few arrays of the image's width: the column sums, their
// prefix sums and the row's window values.

#include <cstdint>
#include <vector>

#include "kivo/processing/detail/GreyRows.h"

namespace kivo::detail {

enum class WindowBorder {
  eClipped,   // only the pixels inside the image count
  eRepeated,  // the border pixels repeat outwards: always w^2 pixels
};

class CWindowSums {
 public:
  // Without squares, Squares() stays 0: for rules that need only the mean.
  CWindowSums(CGreyRows &grey, int radius, WindowBorder border, bool withSquares = true);

  // Moves to row y (any row first, then each next row in turn; another row
  // starts the column sums afresh) and fills the pixel
  // count, sum and sum of squares of each window of the row: integers below
  // 2^52, held exactly in doubles, which the rules' fast paths work in.
  void NextRow(int y);
  const double *Counts() const { return counts.data(); }
  const double *Sums() const { return sums.data(); }
  const double *Squares() const { return squares.data(); }

 private:
  void AddRow(int y, bool add);
  template <bool kSquares>
  void AlongTheRow();

  CGreyRows &grey;
  int radius;
  WindowBorder border;
  bool withSquares;
  std::vector<std::uint32_t> columnSums, columnSquares;
  std::vector<std::int64_t> prefixSums, prefixSquares;
  std::vector<double> counts, sums, squares;
  int lastRow = -1;               // the row the column sums hold
  std::int64_t countedRows = -1;  // the row count the counts were made for
};

}  // namespace kivo::detail
