#include "kivo/processing/detail/WindowExtremes.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace kivo::detail {

namespace {

// A double-ended queue of positions in a ring of fixed capacity, each
// position's value kept monotone from front to back: the front holds the
// window's extreme.
class CMonotoneQueue {
 public:
  explicit CMonotoneQueue(int capacity) : ring(static_cast<std::size_t>(capacity)) {}

  // Drops positions that left the window (below first), then pushes
  // position with its value, removing those it dominates. Keeps the
  // largest when keepLarger, the smallest otherwise.
  template <class ValueAt>
  void Push(int position, int first, bool keepLarger, const ValueAt &valueAt) {
    while (size > 0 && ring[head] < first) Pop(true);
    const int value = valueAt(position);
    while (size > 0) {
      const int back = valueAt(ring[(head + size - 1) % ring.size()]);
      if (keepLarger ? back > value : back < value) break;
      Pop(false);
    }
    ring[(head + size) % ring.size()] = position;
    ++size;
  }

  int Front() const { return ring[head]; }
  void Clear() { head = size = 0; }

 private:
  void Pop(bool front) {
    if (front) head = (head + 1) % ring.size();
    --size;
  }

  std::vector<int> ring;
  std::size_t head = 0;
  std::size_t size = 0;
};

// The column queues advance a row at a time: before row y they have taken
// every row up to y + radius. Pushing a position that is already at the
// back again only drops what left the window: an equal value replaces
// itself. So the last row (and column) is pushed again at the far border.
class CBernsenRows final : public CLocalRows {
 public:
  CBernsenRows(CGreyRows &grey, int radius, int contrastLimit)
      : grey(grey),
        radius(radius),
        contrastLimit(contrastLimit),
        lows(static_cast<std::size_t>(grey.Width()), CMonotoneQueue(2 * radius + 1)),
        highs(static_cast<std::size_t>(grey.Width()), CMonotoneQueue(2 * radius + 1)),
        columnLow(static_cast<std::size_t>(grey.Width())),
        columnHigh(static_cast<std::size_t>(grey.Width())),
        rowLow(2 * radius + 1),
        rowHigh(2 * radius + 1),
        rows(std::bit_ceil(static_cast<std::size_t>(2 * radius + 2))),
        next(-radius) {}

  void Decide(int y, std::uint8_t *out) override {
    const int width = grey.Width(), height = grey.Height();
    for (; next <= y; ++next) {
      const int entering = next + radius < height ? next + radius : height - 1;
      RowAt(entering) = grey.Row(entering);
      for (int x = 0; x < width; ++x) {
        const auto valueAt = [&](int row) { return int{RowAt(row)[x]}; };
        lows[x].Push(entering, next - radius, false, valueAt);
        highs[x].Push(entering, next - radius, true, valueAt);
      }
    }
    for (int x = 0; x < width; ++x) {
      columnLow[x] = RowAt(lows[x].Front())[x];
      columnHigh[x] = RowAt(highs[x].Front())[x];
    }
    rowLow.Clear();
    rowHigh.Clear();
    const std::uint8_t *in = grey.Row(y);
    for (int x = -radius; x < width; ++x) {
      const int entering = x + radius < width ? x + radius : width - 1;
      rowLow.Push(entering, x - radius, false, [&](int i) { return columnLow[i]; });
      rowHigh.Push(entering, x - radius, true, [&](int i) { return columnHigh[i]; });
      if (x < 0) continue;
      out[x] = BernsenSets(in[x], columnLow[rowLow.Front()], columnHigh[rowHigh.Front()], contrastLimit) ? 255 : 0;
    }
  }

 private:
  // The rows of the window, by row number (a stream keeps no more); a
  // power of two of them, so that finding one takes no division.
  const std::uint8_t *&RowAt(int row) { return rows[static_cast<std::size_t>(row) & (rows.size() - 1)]; }

  CGreyRows &grey;
  const int radius, contrastLimit;
  std::vector<CMonotoneQueue> lows, highs;
  std::vector<int> columnLow, columnHigh;
  CMonotoneQueue rowLow, rowHigh;
  std::vector<const std::uint8_t *> rows;
  int next;  // the next row the column queues advance to
};

}  // namespace

std::unique_ptr<CLocalRows> MakeBernsenRows(CGreyRows &grey, int radius, int contrastLimit) {
  return std::make_unique<CBernsenRows>(grey, radius, contrastLimit);
}

}  // namespace kivo::detail
