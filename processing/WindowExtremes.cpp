#include "kivo/processing/detail/WindowExtremes.h"

#include <cstdint>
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

}  // namespace

void ApplyBernsen(const CRasterImage &input, CRasterImage &output, int radius, int contrastLimit) {
  const int width = input.width, height = input.height;
  const int window = 2 * radius + 1;
  const auto at = [&](int x, int y) {
    return int{
        input.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]};
  };
  std::vector<CMonotoneQueue> lows(static_cast<std::size_t>(width), CMonotoneQueue(window));
  std::vector<CMonotoneQueue> highs(static_cast<std::size_t>(width), CMonotoneQueue(window));
  std::vector<int> columnLow(static_cast<std::size_t>(width)), columnHigh(static_cast<std::size_t>(width));
  CMonotoneQueue rowLow(window), rowHigh(window);
  // Pushing a position that is already at the back again only drops what
  // left the window: an equal value replaces itself. So the last row (and
  // column) is pushed again at the far border.
  for (int y = -radius; y < height; ++y) {
    const int entering = y + radius < height ? y + radius : height - 1;
    for (int x = 0; x < width; ++x) {
      const auto valueAt = [&](int row) { return at(x, row); };
      lows[x].Push(entering, y - radius, false, valueAt);
      highs[x].Push(entering, y - radius, true, valueAt);
    }
    if (y < 0) continue;
    for (int x = 0; x < width; ++x) {
      columnLow[x] = at(x, lows[x].Front());
      columnHigh[x] = at(x, highs[x].Front());
    }
    rowLow.Clear();
    rowHigh.Clear();
    std::uint8_t *out = output.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = -radius; x < width; ++x) {
      const int in = x + radius < width ? x + radius : width - 1;
      rowLow.Push(in, x - radius, false, [&](int i) { return columnLow[i]; });
      rowHigh.Push(in, x - radius, true, [&](int i) { return columnHigh[i]; });
      if (x < 0) continue;
      const int p = at(x, y);
      out[x] = BernsenSets(p, columnLow[rowLow.Front()], columnHigh[rowHigh.Front()], contrastLimit) ? 255 : 0;
    }
  }
}

}  // namespace kivo::detail
