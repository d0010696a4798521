#include <cstddef>
#include <memory>

#include "kivo/processing/detail/MorphologyScan.h"
#include "kivo/processing/detail/MorphologyWords.h"

namespace kivo::detail {

namespace {

// Byte flags of one row of the scan, indexed by the absolute column. Every
// flag outside the scan rectangle's columns stays 0, so a window of the
// flags may reach r columns beyond them (and a word beyond that).
class RowFlags {
 public:
  RowFlags(std::size_t width, int r)
      : margin(static_cast<std::size_t>(r) + kWordBytes), bytes(new unsigned char[width + 2 * margin]()) {}
  unsigned char *operator()() const { return bytes.get() + margin; }

 private:
  std::size_t margin;
  std::unique_ptr<unsigned char[]> bytes;
};

inline MorphologyWord SetFlags(MorphologyWord word) { return ((NonzeroMarks(word) >> 7) & kEveryByteOne) * 255; }

// The case of every pixel of row y, from the input byte, the column entry and
// the left flag, and the column entries for the next row. set: 255 where the
// input pixel is set; blockStart: set pixels whose column entry and left flag
// are both 0, which write their whole block; rightColumn: set pixels with
// column entry 0 and left flag 1, which add only the block's right column.
// Set pixels with column entry 1 write only the lowest row (left flag 0) or
// its corner (left flag 1).
struct RowCases {
  bool anySet;  // some pixel is set
  bool above;   // some pixel writes above the block's lowest row
};

RowCases ClassifyRow(const unsigned char *in, unsigned char *columns, unsigned char *set, unsigned char *blockStart,
                     unsigned char *rightColumn, int x0, int x1) {
  MorphologyWord seen = 0, above = 0;
  int x = x0;
  for (; x1 - x >= kWordBytes - 1; x += kWordBytes) {
    const MorphologyWord word = LoadWord(in + x);
    if (word == 0) {  // a run of zero pixels: no case writes, every state becomes 0
      StoreWord(columns + x, 0);
      StoreWord(set + x, 0);
      StoreWord(blockStart + x, 0);
      continue;
    }
    const MorphologyWord s = SetFlags(word);
    const MorphologyWord columnZero = ~(LoadWord(columns + x) * 255);
    StoreWord(columns + x, s & kEveryByteOne);
    StoreWord(set + x, s);
    StoreWord(blockStart + x, s & columnZero);  // the left flag is applied below
    seen |= s;
    above |= s & columnZero;
  }
  for (; x <= x1; ++x) {
    const unsigned char s = in[x] ? 255 : 0;
    const unsigned char columnZero = columns[x] ? 0 : 255;
    columns[x] = s & 1;
    set[x] = s;
    blockStart[x] = s & columnZero;
    seen |= s;
    above |= s & columnZero;
  }
  if (above == 0) return {seen != 0, false};
  // The left flag of pixel x is set[x - 1]; it is 0 at the row's first pixel,
  // where set[x0 - 1] lies outside the scan.
  for (x = x0; x1 - x >= kWordBytes - 1; x += kWordBytes) {
    const MorphologyWord needsAbove = LoadWord(blockStart + x), left = LoadWord(set + x - 1);
    StoreWord(rightColumn + x, needsAbove & left);
    StoreWord(blockStart + x, needsAbove & ~left);
  }
  for (; x <= x1; ++x) {
    const unsigned char needsAbove = blockStart[x], left = set[x - 1];
    rightColumn[x] = needsAbove & left;
    blockStart[x] = needsAbove & ~left;
  }
  return {true, true};
}

// The byte flags of columns p..p + kWordBytes - 1 of a target row: whether
// any flag of the n columns from p - r is set.
inline MorphologyWord WindowWord(const unsigned char *flags, std::ptrdiff_t p, int r, int n) {
  MorphologyWord any = 0;
  for (int j = 0; j < n; ++j) any |= LoadWord(flags + p - r + j);
  return any;
}

inline unsigned char WindowByte(const unsigned char *flags, std::ptrdiff_t p, int r, int n) {
  unsigned char any = 0;
  for (int j = 0; j < n; ++j) any |= flags[p - r + j];
  return any;
}

// Whether any flag of columns p - r to p + kWordBytes - 1 + r is set: the
// columns that a window of radius r reaches from a word at p.
inline bool AnyInReach(const unsigned char *flags, std::ptrdiff_t p, int r) {
  if (r <= kWordBytes) {
    // Three words cover the span; the first and last overlap the middle one.
    return (LoadWord(flags + p - r) | LoadWord(flags + p) | LoadWord(flags + p + r)) != 0;
  }
  MorphologyWord any = LoadWord(flags + p + r);
  for (std::ptrdiff_t i = p - r; i < p + r; i += kWordBytes) any |= LoadWord(flags + i);
  return any != 0;
}

// Writes 255 into the target pixels that row y's cases ask for. The lowest
// row of the blocks gets the union of the set pixels' runs of 2r + 1 bytes:
// where a pixel adds only its corner, its left neighbour has written the rest
// of its run, so the union is exactly what the case table writes. The rows
// above get the runs of the block starts and the right-column bytes.
template <bool kUnitRadius>
void WriteRow(unsigned char *top, unsigned char *lowest, std::ptrdiff_t w, int radius, int x0, int x1,
              const unsigned char *set, const unsigned char *blockStart, const unsigned char *rightColumn,
              const RowCases &cases) {
  const int r = kUnitRadius ? 1 : radius;
  const int n = 2 * r + 1;
  const int first = x0 - r, last = x1 + r;
  int p = first;
  for (; last - p >= kWordBytes - 1; p += kWordBytes) {
    if (kUnitRadius) {
      // Three flag words: cheaper than a test that noise would mispredict.
      StoreWord(lowest + p, LoadWord(lowest + p) | WindowWord(set, p, r, n));
    } else if (LoadWord(set + p) == kEveryByte255) {
      StoreWord(lowest + p, kEveryByte255);  // inside a run every byte is reached
    } else if (AnyInReach(set, p, r)) {
      StoreWord(lowest + p, LoadWord(lowest + p) | WindowWord(set, p, r, n));
    } else {
      continue;  // no set pixel reaches these columns
    }
    if (!cases.above) continue;
    if (!kUnitRadius && !AnyInReach(blockStart, p, r) && LoadWord(rightColumn + p - r) == 0) continue;
    const MorphologyWord up = WindowWord(blockStart, p, r, n) | LoadWord(rightColumn + p - r);
    if (up)
      for (unsigned char *row = top + p; row != lowest + p; row += w) StoreWord(row, LoadWord(row) | up);
  }
  for (; p <= last; ++p) {
    lowest[p] |= WindowByte(set, p, r, n);
    if (!cases.above) continue;
    const unsigned char up = WindowByte(blockStart, p, r, n) | rightColumn[p - r];
    if (up)
      for (unsigned char *row = top + p; row != lowest + p; row += w) *row |= up;
  }
}

// kUnitRadius fixes r at 1, so that the 3x3 windows unroll.
template <bool kUnitRadius>
void DilateRows(const unsigned char *input, unsigned char *target, std::ptrdiff_t w, int r, const ScanRectangle &rect,
                unsigned char *columns) {
  const std::size_t width = static_cast<std::size_t>(w);
  const RowFlags set(width, r), blockStart(width, r), rightColumn(width, r);
  for (int y = rect.y0; y <= rect.y1; ++y) {
    const RowCases cases = ClassifyRow(input + y * w, columns, set(), blockStart(), rightColumn(), rect.x0, rect.x1);
    if (cases.anySet)
      WriteRow<kUnitRadius>(target + (y - r) * w, target + (y + r) * w, w, r, rect.x0, rect.x1, set(), blockStart(),
                            rightColumn(), cases);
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

}  // namespace kivo::detail
