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

// Column x of the three rows combined with op: one byte per column.
template <__m256i (*op)(__m256i, __m256i)>
__m256i Vertical(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return op(op(Load(above + x), Load(row + x)), Load(below + x));
}

template <__m256i (*op)(__m256i, __m256i)>
__m256i Block(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int x) {
  return op(op(Vertical<op>(above, row, below, x - 1), Vertical<op>(above, row, below, x)),
            Vertical<op>(above, row, below, x + 1));
}

__m256i Min(__m256i a, __m256i b) { return _mm256_min_epu8(a, b); }

__m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }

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

}  // namespace KivoPlugin::Avx2
