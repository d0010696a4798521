#include <emmintrin.h>

#include "plugin/Kernels.h"

namespace KivoPlugin::Sse2 {

namespace {

constexpr int kLanes = 16;

__m128i Load(const std::uint8_t *at) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at)); }

void Store(std::uint8_t *at, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i *>(at), value); }

// 255 where value is nonzero, 0 where it is zero.
__m128i Nonzero(__m128i value) {
  return _mm_andnot_si128(_mm_cmpeq_epi8(value, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// Column x of the three rows combined with op: one byte per column.
template <__m128i (*op)(__m128i, __m128i)>
__m128i Vertical(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return op(op(Load(above + x), Load(row + x)), Load(below + x));
}

template <__m128i (*op)(__m128i, __m128i)>
__m128i Block(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return op(op(Vertical<op>(above, row, below, x - 1), Vertical<op>(above, row, below, x)),
            Vertical<op>(above, row, below, x + 1));
}

__m128i Min(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }

__m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }

}  // namespace

// A pixel survives erosion when the smallest of its nine bytes is nonzero.
void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width) {
  out[0] = 0;
  int x = 1;
  for (; x + kLanes <= width - 1; x += kLanes) Store(out + x, Nonzero(Block<Min>(above, row, below, x)));
  Scalar::ErodeColumns(above, row, below, out, x, width - 2);
  out[width - 1] = 0;
}

// The vector part covers the columns whose three source columns all lie in
// 1..width-2; columns 0 and 1 and the row's end take the scalar rule.
void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width) {
  Scalar::DilateColumns(above, row, below, out, width, 0, 1);
  int x = 2;
  for (; x + kLanes <= width - 2; x += kLanes) Store(out + x, Nonzero(Block<Or>(above, row, below, x)));
  Scalar::DilateColumns(above, row, below, out, width, x, width - 1);
}

}  // namespace KivoPlugin::Sse2
