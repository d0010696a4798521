#include <immintrin.h>

#include "plugin/Kernels.h"

namespace KivoPlugin::Avx2 {

namespace {

constexpr int kLanes = 32;

__m256i Load(const std::uint8_t *at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at)); }

void Store(std::uint8_t *at, __m256i value) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(at), value); }

// 255 where value is nonzero, 0 where it is zero.
__m256i Nonzero(__m256i value) {
  return _mm256_andnot_si256(_mm256_cmpeq_epi8(value, _mm256_setzero_si256()), _mm256_set1_epi8(-1));
}

// The erosion combines bytes by their minimum (zero as soon as one is zero),
// the dilation by OR (nonzero as soon as one is nonzero).
template <bool kErosion>
__m256i Combine(__m256i a, __m256i b) {
  if constexpr (kErosion)
    return _mm256_min_epu8(a, b);
  else
    return _mm256_or_si256(a, b);
}

// Each column of the three rows combined: one byte per column.
template <bool kErosion>
__m256i Columns(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return Combine<kErosion>(Combine<kErosion>(Load(above + x), Load(row + x)), Load(below + x));
}

// The vector that straddles two: the high half of a and the low half of b.
__m256i Straddle(__m256i a, __m256i b) { return _mm256_permute2x128_si256(a, b, 0x21); }

// Byte i of the result is byte i-1 of current; straddle = Straddle(previous,
// current) brings in the last byte of the vector before.
__m256i FromLeft(__m256i straddle, __m256i current) { return _mm256_alignr_epi8(current, straddle, 15); }

// Byte i of the result is byte i+1 of current; straddle = Straddle(current,
// next) brings in the first byte of the vector after.
__m256i FromRight(__m256i current, __m256i straddle) { return _mm256_alignr_epi8(straddle, current, 1); }

// Each vector of combined columns of [from, to) combined with its left and
// right neighbours, which come from the vectors before and after it; the
// columns just outside are given. The dilation clears its first or last
// column when that is the row's.
template <bool kErosion>
void ChainOfVectors(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below,
                    std::uint8_t *out, int from, int to, std::uint8_t columnBefore, std::uint8_t columnAfter,
                    bool clearFirst, bool clearLast) {
  const __m256i allSet = _mm256_set1_epi8(-1);
  __m256i current = Columns<kErosion>(above, row, below, from);
  if (clearFirst) current = _mm256_and_si256(current, _mm256_insert_epi8(allSet, 0, 0));
  // Each straddle serves as the right neighbours of one vector and the left
  // neighbours of the next.
  __m256i straddle = Straddle(_mm256_set_epi64x(static_cast<long long>(columnBefore) << 56, 0, 0, 0), current);
  auto emit = [&](int x, __m256i next) {
    const __m256i nextStraddle = Straddle(current, next);
    const __m256i block = Combine<kErosion>(Combine<kErosion>(FromLeft(straddle, current), current),
                                            FromRight(current, nextStraddle));
    Store(out + x, Nonzero(block));
    current = next;
    straddle = nextStraddle;
  };
  int x = from;
  for (; x + kLanes < to; x += kLanes) emit(x, Columns<kErosion>(above, row, below, x + kLanes));
  if (clearLast) current = _mm256_and_si256(current, _mm256_insert_epi8(allSet, 0, 31));
  emit(x, _mm256_set_epi64x(0, 0, 0, columnAfter));
}

// One pass over the row: a chain of vectors as far as full vectors reach,
// then the scalar passes. The column bytes from the one before the scalar
// end on are worked out first; they lie in scratch with a zero byte on
// either side, and those zeros make the erosion's first and last pixel 0.
// The dilation's first and last column are never sources and are cleared
// before they are combined.
template <bool kErosion>
void MorphologyRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below,
                   std::uint8_t *out, int width, std::uint8_t *scratch) {
  const int vectorEnd = width / kLanes * kLanes;
  std::uint8_t *columns = scratch + 1;
  const int tailFrom = vectorEnd == 0 ? 0 : vectorEnd - 1;
  if constexpr (kErosion)
    Scalar::ColumnMinimum(above, row, below, columns, tailFrom, width);
  else
    Scalar::ColumnUnion(above, row, below, columns, tailFrom, width);
  columns[-1] = 0, columns[width] = 0;
  if constexpr (!kErosion) columns[0] = 0, columns[width - 1] = 0;
  if (vectorEnd > 0)
    ChainOfVectors<kErosion>(above, row, below, out, 0, vectorEnd, 0, columns[vectorEnd], !kErosion,
                             !kErosion && vectorEnd == width);
  if constexpr (kErosion)
    Scalar::AllThreeSet(columns, out, vectorEnd, width);
  else
    Scalar::AnyOfThreeSet(columns, out, vectorEnd, width);
}

}  // namespace

void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width, std::uint8_t *scratch) {
  MorphologyRow<true>(above, row, below, out, width, scratch);
}

void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width, std::uint8_t *scratch) {
  MorphologyRow<false>(above, row, below, out, width, scratch);
}

}  // namespace KivoPlugin::Avx2
