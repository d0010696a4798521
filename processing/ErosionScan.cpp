#include <cstddef>

#include "kivo/processing/MorphologyScan.h"
#include "kivo/processing/MorphologyWords.h"

namespace {

// A block test gives up at the first row that holds a zero. Within a row,
// which bytes are read first does not change the result: a short row is
// tested whole without a branch per byte, a wide one a word at a time with
// the last word overlapping the one before.
inline bool RowSet(const unsigned char *p, int n) {
  if (n < kWordBytes) {
    bool set = true;  // short rows without a branch per byte
    for (int i = 0; i < n; ++i) set &= p[i] != 0;
    return set;
  }
  for (int i = 0; i < n - kWordBytes; i += kWordBytes)
    if (HasZeroByte(LoadWord(p + i))) return false;
  return !HasZeroByte(LoadWord(p + n - kWordBytes));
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

// The block tests of a word of neighbouring pixels at once: byte i of the
// marks belongs to the pixel i bytes right of the first one, and its high bit
// stays set while every byte tested so far of that pixel's block is nonzero.
// p is the first pixel's block row, the row's n bytes from column x - r.
inline MorphologyWord RowMarks(const unsigned char *p, int n) {
  MorphologyWord marks = kEveryByte255;
  for (int k = 0; k < n; ++k) marks &= NonzeroMarks(LoadWord(p + k));
  return marks;
}

// True when the block of every pixel of the word starting at the block's
// top-left corner p holds a zero. In noise a 3x3 block is all set once in 512
// pixels, and a per-pixel test that stops at the first zero row branches at
// random; the 3x3 test of a word reads all three rows without a branch, and
// wider blocks stop once every pixel has met a row with a zero.
template <bool kUnitRadius>
inline bool NoBlockSetInWord(const unsigned char *p, std::ptrdiff_t stride, int n) {
  MorphologyWord marks = kEveryByte255;
  for (int i = 0; i < n; ++i, p += stride) {
    marks &= RowMarks(p, n);
    if (!kUnitRadius && (marks & kEveryByteHighBit) == 0) return true;
  }
  return (marks & kEveryByteHighBit) == 0;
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
    const int last = rect.x1;
    unsigned char left = 0;
    int x = rect.x0;
    while (x <= last) {
      if (!left) {
        // Both states 0 and every block holding a zero: each test fails and
        // nothing changes. A zero first byte of every block settles it at once.
        while (last - x >= kWordBytes - 1 && LoadWord(columns + x) == 0 &&
               (LoadWord(top + x - r) == 0 || NoBlockSetInWord<kUnitRadius>(top + x - r, w, n)))
          x += kWordBytes;
        if (x > last) break;
        unsigned char &column = columns[x];
        if (column) {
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
      } else {
        // Both states 1 and every lower-right corner set: all pass.
        while (last - x >= kWordBytes - 1 && LoadWord(columns + x) == kEveryByteOne &&
               !HasZeroByte(LoadWord(lowest + x + r))) {
          StoreWord(out + x, kEveryByte255);
          x += kWordBytes;
        }
        if (x > last) break;
        unsigned char &column = columns[x];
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
      }
      ++x;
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
