#include "kivo/processing/detail/WindowSums.h"

#include <algorithm>
#include <cstring>

namespace kivo::detail {

namespace {

int Clamped(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

// A non-negative integer below 2^52 as a double, by its bits: the
// vectoriser has no 64-bit conversion on every target, but takes this.
double DoubleOf(std::int64_t value) {
  constexpr double kTwo52 = 4503599627370496.0;
  const std::uint64_t bits = static_cast<std::uint64_t>(value) | 0x4330000000000000u;
  double shifted;
  std::memcpy(&shifted, &bits, sizeof shifted);
  return shifted - kTwo52;
}

}  // namespace

CWindowSums::CWindowSums(CGreyRows &grey, int radius, WindowBorder border, bool withSquares)
    : grey(grey),
      radius(radius),
      border(border),
      withSquares(withSquares),
      columnSums(static_cast<std::size_t>(grey.Width()), 0),
      columnSquares(static_cast<std::size_t>(grey.Width()), 0),
      prefixSums(static_cast<std::size_t>(grey.Width()) + 1, 0),
      prefixSquares(static_cast<std::size_t>(grey.Width()) + 1, 0),
      counts(static_cast<std::size_t>(grey.Width())),
      sums(static_cast<std::size_t>(grey.Width())),
      squares(static_cast<std::size_t>(grey.Width())) {}

// Column sums stay below 2^27: at most 1023 rows of squares up to 255^2.
// A square fits 16 bits, which the vectoriser multiplies in one step.
void CWindowSums::AddRow(int y, bool add) {
  const std::uint8_t *row = grey.Row(y);
  std::uint32_t *sums = columnSums.data(), *squares = columnSquares.data();
  const int width = grey.Width();  // a local: the stores cannot change it
  if (!withSquares) {
    if (add) {
      for (int x = 0; x < width; ++x) sums[x] += row[x];
    } else {
      for (int x = 0; x < width; ++x) sums[x] -= row[x];
    }
  } else if (add) {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t v = row[x];
      sums[x] += v;
      squares[x] += static_cast<std::uint16_t>(v * v);
    }
  } else {
    for (int x = 0; x < width; ++x) {
      const std::uint16_t v = row[x];
      sums[x] -= v;
      squares[x] -= static_cast<std::uint16_t>(v * v);
    }
  }
}

// The window sums of each column x of the row from the prefix sums of the
// column sums and squares, both in one pass (two independent running sums
// keep the processor busier than one): the windows inside the row by one
// subtraction each (a loop for the vectoriser), those that reach past its
// ends apart; repeated borders add the edge columns once per column outside
// the image.
template <bool kSquares>
void CWindowSums::AlongTheRow() {
  const int width = grey.Width(), r = radius;
  const std::uint32_t *columnsS = columnSums.data(), *columnsQ = columnSquares.data();
  std::int64_t *prefixS = prefixSums.data(), *prefixQ = prefixSquares.data();
  std::int64_t runningS = 0, runningQ = 0;
  for (int x = 0; x < width; ++x) {
    runningS += columnsS[x];
    prefixS[x + 1] = runningS;
    if constexpr (kSquares) {
      runningQ += columnsQ[x];
      prefixQ[x + 1] = runningQ;
    }
  }
  const int innerFirst = r < width ? r : width, innerEnd = width - r > innerFirst ? width - r : innerFirst;
  const std::int64_t *highS = prefixS + 2 * r + 1, *lowS = prefixS, *highQ = prefixQ + 2 * r + 1, *lowQ = prefixQ;
  double *targetS = sums.data(), *targetQ = squares.data();
  for (int x = innerFirst; x < innerEnd; ++x) {
    targetS[x] = DoubleOf(highS[x - r] - lowS[x - r]);
    if constexpr (kSquares) targetQ[x] = DoubleOf(highQ[x - r] - lowQ[x - r]);
  }
  const auto atEdge = [&](int x, const std::uint32_t *columns, const std::int64_t *prefix, double *out) {
    const int first = x - r, last = x + r;
    std::int64_t sum = prefix[(last < width - 1 ? last : width - 1) + 1] - prefix[first > 0 ? first : 0];
    if (border == WindowBorder::eRepeated) {
      if (first < 0) sum += std::int64_t{-first} * columns[0];
      if (last >= width) sum += std::int64_t{last - width + 1} * columns[width - 1];
    }
    out[x] = DoubleOf(sum);
  };
  const auto edges = [&](int x) {
    atEdge(x, columnsS, prefixS, targetS);
    if constexpr (kSquares) atEdge(x, columnsQ, prefixQ, targetQ);
  };
  for (int x = 0; x < innerFirst; ++x) edges(x);
  for (int x = innerEnd; x < width; ++x) edges(x);
}

void CWindowSums::NextRow(int y) {
  const int width = grey.Width(), height = grey.Height();
  const bool repeated = border == WindowBorder::eRepeated;
  constexpr bool kAdd = true, kRemove = false;
  if (y != lastRow + 1 || lastRow < 0) {
    std::fill(columnSums.begin(), columnSums.end(), 0);
    std::fill(columnSquares.begin(), columnSquares.end(), 0);
    for (int i = y - radius; i <= y + radius; ++i) {
      if (repeated || (i >= 0 && i < height)) AddRow(Clamped(i, height), kAdd);
    }
  } else {
    const int in = y + radius, out = y - radius - 1;
    if (repeated) {
      AddRow(Clamped(in, height), kAdd);
      AddRow(Clamped(out, height), kRemove);
    } else {
      if (in < height) AddRow(in, kAdd);
      if (out >= 0) AddRow(out, kRemove);
    }
  }
  lastRow = y;
  if (withSquares) {
    AlongTheRow<true>();
  } else {
    AlongTheRow<false>();
  }
  const std::int64_t side = 2 * radius + 1;
  const auto columnsAt = [&](int x) {
    const int first = x - radius > 0 ? x - radius : 0, last = x + radius < width ? x + radius : width - 1;
    return std::int64_t{last - first + 1};
  };
  const std::int64_t rows =
      repeated ? side : (y + radius < height ? y + radius : height - 1) - (y - radius > 0 ? y - radius : 0) + 1;
  // The counts change only within radius of the row's ends.
  if (rows == countedRows) return;
  countedRows = rows;
  for (int x = 0; x < width; ++x) counts[x] = DoubleOf(repeated ? side * side : rows * columnsAt(x));
}

}  // namespace kivo::detail
