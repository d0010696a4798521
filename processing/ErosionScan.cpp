#include <cstddef>

#include "processing/MorphologyScan.h"

namespace {

// The tests read in the order of the case table and stop at the first zero.
inline bool RowSet(const unsigned char *p, int n) {
  for (int i = 0; i < n; ++i)
    if (!p[i]) return false;
  return true;
}

inline bool ColumnSet(const unsigned char *p, std::ptrdiff_t stride, int n) {
  for (int i = 0; i < n; ++i, p += stride)
    if (!*p) return false;
  return true;
}

inline bool BlockSet(const unsigned char *p, std::ptrdiff_t stride, int n) {
  for (int i = 0; i < n; ++i, p += stride)
    if (!RowSet(p, n)) return false;
  return true;
}

// kUnitRadius fixes r at 1, so that the 3x3 tests unroll.
template <bool kUnitRadius>
void ErodeRows(const unsigned char *input, unsigned char *target, std::ptrdiff_t w, int radius,
               const ScanRectangle &rect, unsigned char *columns) {
  const int r = kUnitRadius ? 1 : radius;
  const int n = 2 * r + 1;
  for (int y = rect.y0; y <= rect.y1; ++y) {
    const unsigned char *top = input + (y - r) * w;     // the block's top row
    const unsigned char *lowest = input + (y + r) * w;  // the block's lowest row
    unsigned char *out = target + y * w;
    unsigned char left = 0;
    for (int x = rect.x0; x <= rect.x1; ++x) {
      unsigned char &column = columns[x];
      if (left) {
        if (column) {
          if (lowest[x + r])
            out[x] = 255;
          else
            left = column = 0;
        } else if (ColumnSet(top + x + r, w, n)) {
          out[x] = 255;
          column = 1;
        } else {
          left = 0;
        }
      } else if (column) {
        if (RowSet(lowest + x - r, n)) {
          out[x] = 255;
          left = 1;
        } else {
          column = 0;
        }
      } else if (BlockSet(top + x - r, w, n)) {
        out[x] = 255;
        left = column = 1;
      }
    }
  }
}

}  // namespace

void ErodeScan(const unsigned char *input, unsigned char *target, int width, int r, const ScanRectangle &rect,
               unsigned char *columns) {
  if (r == 1)
    ErodeRows<true>(input, target, width, r, rect, columns);
  else
    ErodeRows<false>(input, target, width, r, rect, columns);
}
