#include <cstddef>
#include <cstring>

#include "processing/MorphologyScan.h"

namespace {

// kUnitRadius fixes r at 1, so that the 3x3 writes unroll.
template <bool kUnitRadius>
void DilateRows(const unsigned char *input, unsigned char *target, std::ptrdiff_t w, int radius,
                const ScanRectangle &rect, unsigned char *columns) {
  const int r = kUnitRadius ? 1 : radius;
  const int n = 2 * r + 1;
  for (int y = rect.y0; y <= rect.y1; ++y) {
    const unsigned char *in = input + y * w;
    unsigned char *top = target + (y - r) * w;     // the block's top row
    unsigned char *lowest = target + (y + r) * w;  // the block's lowest row
    unsigned char left = 0;
    for (int x = rect.x0; x <= rect.x1; ++x) {
      unsigned char &column = columns[x];
      if (!in[x]) {
        left = column = 0;
        continue;
      }
      if (!left) {
        if (!column) {
          unsigned char *row = top + x - r;
          for (int i = 0; i < n; ++i, row += w) std::memset(row, 255, n);
        } else {
          std::memset(lowest + x - r, 255, n);
        }
      } else if (!column) {
        unsigned char *cell = top + x + r;
        for (int i = 0; i < n; ++i, cell += w) *cell = 255;
      } else {
        lowest[x + r] = 255;
      }
      left = column = 1;
    }
  }
}

}  // namespace

void DilateScan(const unsigned char *input, unsigned char *target, int width, int r, const ScanRectangle &rect,
                unsigned char *columns) {
  if (r == 1)
    DilateRows<true>(input, target, width, r, rect, columns);
  else
    DilateRows<false>(input, target, width, r, rect, columns);
}
