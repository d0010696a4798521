#include <bit>
#include <cstddef>

#include "kivo/processing/detail/MorphologyScan.h"
#include "kivo/processing/detail/MorphologyWords.h"

namespace kivo::detail {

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

// The tests of a word of neighbouring pixels at once: byte i of the marks
// belongs to the pixel i bytes right of the first one, and its high bit stays
// set while every byte tested so far for that pixel is nonzero. p is the
// first pixel's block row, the row's n bytes from column x - r.
template <bool kUnitRadius>
inline MorphologyWord RowMarks(const unsigned char *p, int n) {
  if (kUnitRadius) return NonzeroMarks(LoadWord(p)) & NonzeroMarks(LoadWord(p + 1)) & NonzeroMarks(LoadWord(p + 2));
  MorphologyWord marks = kEveryByte255;
  for (int k = 0; k < n; ++k) marks &= NonzeroMarks(LoadWord(p + k));
  return marks;
}

// The radii whose rows above may be tested column by column: below the
// lower one the rows are few enough to test one by one.
constexpr int kColumnFirstMinRadius = 4;
constexpr int kColumnFirstMaxRadius = 8;
constexpr int kMaxColumnWords = (kWordBytes + 2 * kColumnFirstMaxRadius + kWordBytes - 1) / kWordBytes;

// Byte i of the result is column i + k of the columns held in words, word j
// holding columns j * kWordBytes onwards (little-endian byte order).
inline MorphologyWord ColumnsFrom(const MorphologyWord *words, int k) {
  const int j = k / kWordBytes, b = k % kWordBytes;
  if (b == 0) return words[j];
  return (words[j] >> (8 * b)) | (words[j + 1] << (8 * (kWordBytes - b)));
}

// The marks of the rows from top up to (not including) end over the blocks
// of a word of pixels, a column at a time: each row's kWordBytes + 2r bytes
// are read once, in a few words, and the columns are then combined across
// the block's width. No byte beyond the last block's right edge is read.
inline MorphologyWord RowsMarksByColumns(const unsigned char *top, const unsigned char *end, std::ptrdiff_t w, int r) {
  const int span = kWordBytes + 2 * r;
  const int count = (span + kWordBytes - 1) / kWordBytes;
  const int lastShift = 8 * (count * kWordBytes - span);  // the last word is read ending at the span's end
  MorphologyWord columns[kMaxColumnWords];
  for (int j = 0; j < count; ++j) columns[j] = kEveryByte255;
  for (const unsigned char *row = top; row != end; row += w) {
    for (int j = 0; j < count - 1; ++j) columns[j] &= NonzeroMarks(LoadWord(row + j * kWordBytes));
    columns[count - 1] &= NonzeroMarks(LoadWord(row + span - kWordBytes)) >> lastShift;
  }
  MorphologyWord marks = kEveryByte255;
  for (int k = 0; k <= 2 * r; ++k) marks &= ColumnsFrom(columns, k);
  return marks;
}

// One word of pixels, each taking its own row of the case table: a pixel
// whose column entry is 1 tests the block's lowest row, one whose entry is 0
// the whole block. The left flag's rows need no word of their own: a set
// left neighbour proves all of the block but its right column (and, with the
// column entry, all but the corner), so the byte's outcome is the same.
// Returns the outcomes, 1 for a set target pixel and 0 otherwise, per byte.
template <bool kUnitRadius>
inline MorphologyWord WordOutcomes(const unsigned char *top, const unsigned char *lowest, std::ptrdiff_t w, int n,
                                   MorphologyWord columnEntries) {
  if (!kUnitRadius) {
    // A wide block is costly to test row by row, and at the edge of an object
    // most words fail. A word at the block's corners and one at its centre
    // hold a byte of every pixel's block: a zero there settles that pixel.
    const int r = n / 2;
    const MorphologyWord sample = NonzeroMarks(LoadWord(top)) & NonzeroMarks(LoadWord(top + 2 * r)) &
                                  NonzeroMarks(LoadWord(lowest)) & NonzeroMarks(LoadWord(lowest + 2 * r)) &
                                  NonzeroMarks(LoadWord(top + r * w + r));
    if ((sample & kEveryByteHighBit) == 0) return 0;
  }
  const MorphologyWord lowestRow = RowMarks<kUnitRadius>(lowest, n);
  MorphologyWord marks = lowestRow;
  if (columnEntries != kEveryByteOne) {
    // Pixels with a column entry of 1 already know the rows above.
    const MorphologyWord known = columnEntries << 7;
    MorphologyWord upper;
    if (kUnitRadius) {
      upper = RowMarks<true>(top, n) & RowMarks<true>(top + w, n);
    } else {
      // Most words that fail do so in the first rows, tested row by row; the
      // rows of the words that are still open are cheaper column by column.
      upper = kEveryByte255;
      const unsigned char *row = top;
      for (int i = 0; i < 2 && row != lowest; ++i, row += w) upper &= RowMarks<false>(row, n);
      if ((lowestRow & (upper | known) & kEveryByteHighBit) != 0 && row != lowest) {
        if (std::endian::native == std::endian::little && n >= 2 * kColumnFirstMinRadius + 1 &&
            n <= 2 * kColumnFirstMaxRadius + 1) {
          upper &= RowsMarksByColumns(row, lowest, w, n / 2);
        } else {
          for (; row != lowest; row += w) {
            upper &= RowMarks<false>(row, n);
            if ((lowestRow & (upper | known) & kEveryByteHighBit) == 0) break;  // every pixel failed
          }
        }
      }
    }
    marks &= upper | known;
  }
  return (marks >> 7) & kEveryByteOne;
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
    // Whole words of pixels, without a branch on any single pixel's state.
    for (; last - x >= kWordBytes - 1; x += kWordBytes) {
      const MorphologyWord columnEntries = LoadWord(columns + x);
      if (columnEntries == kEveryByteOne && left && !HasZeroByte(LoadWord(lowest + x + r))) {
        // Both states 1 and every lower-right corner set: all pass.
        StoreWord(out + x, kEveryByte255);
        continue;
      }
      // Both states 0 and the first byte of every block 0: all fail.
      if (columnEntries == 0 && LoadWord(top + x - r) == 0) {
        left = 0;
        continue;
      }
      const MorphologyWord outcomes = WordOutcomes<kUnitRadius>(top + x - r, lowest + x - r, w, n, columnEntries);
      StoreWord(columns + x, outcomes);
      // A failed test leaves the target pixel as it was.
      StoreWord(out + x, LoadWord(out + x) | outcomes * 255);
      left = columns[x + kWordBytes - 1];
    }
    // The pixels after the last whole word, one by one.
    for (; x <= last; ++x) {
      unsigned char &column = columns[x];
      if (!left) {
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
      } else if (column) {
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

}  // namespace kivo::detail
