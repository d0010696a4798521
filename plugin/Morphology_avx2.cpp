#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx2.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoPlugin::Avx2 {

namespace {

using namespace kivo::avx2;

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
void ChainOfVectors(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
                    int from, int to, std::uint8_t columnBefore, std::uint8_t columnAfter, bool clearFirst,
                    bool clearLast) {
  const __m256i allSet = _mm256_set1_epi8(-1);
  __m256i current = Columns<kErosion>(above, row, below, from);
  if (clearFirst) current = _mm256_and_si256(current, _mm256_insert_epi8(allSet, 0, 0));
  // Each straddle serves as the right neighbours of one vector and the left
  // neighbours of the next.
  __m256i straddle = Straddle(_mm256_set_epi64x(static_cast<long long>(columnBefore) << 56, 0, 0, 0), current);
  auto emit = [&](int x, __m256i next) {
    const __m256i nextStraddle = Straddle(current, next);
    const __m256i block =
        Combine<kErosion>(Combine<kErosion>(FromLeft(straddle, current), current), FromRight(current, nextStraddle));
    Store(out + x, Nonzero(block));
    current = next;
    straddle = nextStraddle;
  };
  int x = from;
  for (; x + kLanes < to; x += kLanes) emit(x, Columns<kErosion>(above, row, below, x + kLanes));
  if (clearLast) current = _mm256_and_si256(current, _mm256_insert_epi8(allSet, 0, 31));
  emit(x, _mm256_set_epi64x(0, 0, 0, columnAfter));
}

// Sixteen combined columns from x on, in a 128-bit register.
template <bool kErosion>
__m128i Columns16(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  namespace sse2 = kivo::sse2;
  return sse2::Combine<kErosion>(sse2::Combine<kErosion>(sse2::Load(above + x), sse2::Load(row + x)),
                                 sse2::Load(below + x));
}

// Sixteen output pixels from their combined columns and the columns just
// outside them.
template <bool kErosion>
void Emit16(std::uint8_t *out, __m128i columns, int columnBefore, int columnAfter) {
  const __m128i left = _mm_or_si128(_mm_slli_si128(columns, 1), _mm_cvtsi32_si128(columnBefore));
  const __m128i right = _mm_or_si128(_mm_srli_si128(columns, 1), _mm_slli_si128(_mm_cvtsi32_si128(columnAfter), 15));
  namespace sse2 = kivo::sse2;
  sse2::Store(out, sse2::Nonzero(sse2::Combine<kErosion>(sse2::Combine<kErosion>(left, columns), right)));
}

// Large buffers of the C runtime start 16 bytes past a 32-byte boundary.
// When the three rows do and the width is a multiple of 32, sixteen columns
// at either end go in 128-bit registers, so that the 32-byte loads between
// them do not straddle cache lines.
bool StartHalfway(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int width) {
  auto halfway = [](const std::uint8_t *at) { return (reinterpret_cast<std::uintptr_t>(at) & 31) == 16; };
  return width % kLanes == 0 && width >= 2 * kLanes && halfway(above) && halfway(row) && halfway(below);
}

template <bool kErosion>
void HalfwayRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
                int width) {
  __m128i head = Columns16<kErosion>(above, row, below, 0);
  __m128i tail = Columns16<kErosion>(above, row, below, width - 16);
  if constexpr (!kErosion) {
    head = _mm_and_si128(head, _mm_slli_si128(_mm_set1_epi8(-1), 1));
    tail = _mm_and_si128(tail, _mm_srli_si128(_mm_set1_epi8(-1), 1));
  }
  auto column = [&](int x) {
    const std::uint8_t a = above[x], b = row[x], c = below[x];
    if constexpr (kErosion) {
      const std::uint8_t upper = a < b ? a : b;
      return upper < c ? upper : c;
    } else {
      return static_cast<std::uint8_t>(a | b | c);
    }
  };
  Emit16<kErosion>(out, head, 0, column(16));
  ChainOfVectors<kErosion>(above, row, below, out, 16, width - 16,
                           static_cast<std::uint8_t>(_mm_extract_epi8(head, 15)),
                           static_cast<std::uint8_t>(_mm_extract_epi8(tail, 0)), false, false);
  Emit16<kErosion>(out + width - 16, tail, column(width - 17), 0);
}

// One pass over the row: a chain of vectors as far as full vectors reach,
// then the scalar passes. The column bytes from the one before the scalar
// end on are worked out first; they lie in scratch with a zero byte on
// either side, and those zeros make the erosion's first and last pixel 0.
// The dilation's first and last column are never sources and are cleared
// before they are combined.
template <bool kErosion>
void MorphologyRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
                   int width, std::uint8_t *scratch) {
  const int vectorEnd = width / kLanes * kLanes;
  if (StartHalfway(above, row, below, width)) {
    HalfwayRow<kErosion>(above, row, below, out, width);
    return;
  }
  if (vectorEnd == width) {  // no scalar end: the chain reaches the row's last column
    ChainOfVectors<kErosion>(above, row, below, out, 0, width, 0, 0, !kErosion, !kErosion);
    return;
  }
  std::uint8_t *columns = scratch + 1;
  const int tailFrom = vectorEnd == 0 ? 0 : vectorEnd - 1;
  if constexpr (kErosion)
    Scalar::ColumnMinimum(above, row, below, columns, tailFrom, width);
  else
    Scalar::ColumnUnion(above, row, below, columns, tailFrom, width);
  columns[-1] = 0, columns[width] = 0;
  if constexpr (!kErosion) columns[0] = 0, columns[width - 1] = 0;
  if (vectorEnd > 0)
    ChainOfVectors<kErosion>(above, row, below, out, 0, vectorEnd, 0, columns[vectorEnd], !kErosion, false);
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
