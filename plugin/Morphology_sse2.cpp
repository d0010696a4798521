#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoPlugin::Sse2 {

namespace {

using namespace kivo::sse2;

// Each column of the three rows combined: one byte per column.
template <bool kErosion>
__m128i Columns(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return Combine<kErosion>(Combine<kErosion>(Load(above + x), Load(row + x)), Load(below + x));
}

// Byte i of the result is byte i-1 of current; byte 0 is previous's last.
__m128i FromLeft(__m128i previous, __m128i current) {
  return _mm_or_si128(_mm_slli_si128(current, 1), _mm_srli_si128(previous, 15));
}

// Byte i of the result is byte i+1 of current; byte 15 is next's first.
__m128i FromRight(__m128i current, __m128i next) {
  return _mm_or_si128(_mm_srli_si128(current, 1), _mm_slli_si128(next, 15));
}

// One pass over the row: each vector of combined columns is combined with
// its left and right neighbours, which come from the vectors before and
// after it. Past the last full vector the row ends with the scalar passes,
// whose column bytes (from the one before the end on) lie in scratch with a
// zero byte on either side; those zeros make the erosion's first and last
// pixel 0. The dilation's first and last column are never sources and are
// cleared before they are combined.
template <bool kErosion>
void MorphologyRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
                   int width, std::uint8_t *scratch) {
  const int vectorEnd = width / kLanes * kLanes;
  std::uint8_t *columns = scratch + 1;
  const int tailFrom = vectorEnd == 0 ? 0 : vectorEnd - 1;
  if constexpr (kErosion)
    Scalar::ColumnMinimum(above, row, below, columns, tailFrom, width);
  else
    Scalar::ColumnUnion(above, row, below, columns, tailFrom, width);
  columns[-1] = 0, columns[width] = 0;
  if constexpr (!kErosion) {
    if (tailFrom == 0) columns[0] = 0;
    columns[width - 1] = 0;
  }

  if (vectorEnd > 0) {
    const __m128i allSet = _mm_set1_epi8(-1);
    const __m128i withoutFirst = _mm_slli_si128(allSet, 1);
    const __m128i withoutLast = _mm_srli_si128(allSet, 1);
    __m128i previous = _mm_setzero_si128();
    __m128i current = Columns<kErosion>(above, row, below, 0);
    if constexpr (!kErosion) current = _mm_and_si128(current, withoutFirst);
    for (int x = 0; x < vectorEnd; x += kLanes) {
      const bool lastVector = x + kLanes == vectorEnd;
      const __m128i next = !lastVector         ? Columns<kErosion>(above, row, below, x + kLanes)
                           : vectorEnd < width ? _mm_cvtsi32_si128(columns[vectorEnd])
                                               : _mm_setzero_si128();
      if constexpr (!kErosion)
        if (x + kLanes == width) current = _mm_and_si128(current, withoutLast);
      const __m128i block =
          Combine<kErosion>(Combine<kErosion>(FromLeft(previous, current), current), FromRight(current, next));
      Store(out + x, Nonzero(block));
      previous = current;
      current = next;
    }
  }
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

}  // namespace KivoPlugin::Sse2
