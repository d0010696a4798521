// The SSSE3 twin of the scalar row kernel: one byte shuffle puts each
// vector's bytes where the bitmap wants them (four colour triples turned
// around, or sixteen grey bytes each made three), so a row costs about one
// load, one shuffle and one store per 12 (colour) or 16 bytes (grey) written.
// The caller chooses it only when the processor has SSSE3.

#include "kivo/gui/win32/DibPixels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <tmmintrin.h>

#include "kivo/processing/detail/Vectors_sse2.h"

namespace kivo::detail {

namespace {

using namespace kivo::sse2;

// Sixteen grey bytes become 48: target byte i is grey byte i / 3.
std::size_t GreyRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m128i first = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i second = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i third = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  std::size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m128i grey = Load(source + x);
    unsigned char *out = target + 3 * x;
    Store(out, _mm_shuffle_epi8(grey, first));
    Store(out + 16, _mm_shuffle_epi8(grey, second));
    Store(out + 32, _mm_shuffle_epi8(grey, third));
  }
  return x;
}

// Four triples per vector turned around; the vector's last four bytes are
// written too and overwritten by the next store, so the loop stops while a
// whole vector still fits in the row.
std::size_t ColourRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m128i turn = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  const std::size_t bytes = 3 * width;
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 12) Store(target + i, _mm_shuffle_epi8(Load(source + i), turn));
  return i / 3;
}

}  // namespace

void ConvertDibRowSsse3(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  // The pixels that the vectors leave, at the row's end, take the scalar code.
  const std::size_t done = grey ? GreyRow(source, target, width) : ColourRow(source, target, width);
  ConvertRestOfDibRow(source, target, width, grey, done, ConvertDibRowScalar);
}

}  // namespace kivo::detail

#endif
