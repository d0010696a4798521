#include <cstddef>
#include <cstring>

#include "kivo/processing/MorphologyScan.h"
#include "kivo/processing/MorphologyWords.h"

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
    const int last = rect.x1;
    unsigned char left = 0;
    int x = rect.x0;
    while (x <= last) {
      unsigned char *column;
      if (!left) {
        // A run of zero pixels: both states become 0, nothing is written.
        while (last - x >= kWordBytes - 1 && LoadWord(in + x) == 0) {
          StoreWord(columns + x, 0);
          x += kWordBytes;
        }
        if (x > last) break;
        column = columns + x;
        if (!in[x]) {
          *column = 0;
        } else if (!*column) {
          unsigned char *row = top + x - r;
          for (int i = 0; i < n; ++i, row += w) std::memset(row, 255, n);
        } else {
          std::memset(lowest + x - r, 255, n);
        }
      } else {
        // Set pixels with both states 1: each adds only its lower-right
        // corner, and the states stay 1.
        while (last - x >= kWordBytes - 1 && !HasZeroByte(LoadWord(in + x)) &&
               LoadWord(columns + x) == kEveryByteOne) {
          std::memset(lowest + x + r, 255, kWordBytes);
          x += kWordBytes;
        }
        if (x > last) break;
        column = columns + x;
        if (!in[x]) {
          *column = 0;
        } else if (!*column) {
          unsigned char *cell = top + x + r;
          for (int i = 0; i < n; ++i, cell += w) *cell = 255;
        } else {
          lowest[x + r] = 255;
        }
      }
      left = *column = in[x] != 0;
      ++x;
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
