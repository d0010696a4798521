// The AVX2 twin of the scalar row kernel, for the 32-byte stores that the
// SSSE3 kernel's overlapping 12-byte ones cannot reach. A byte shuffle works
// within each 16-byte half of a vector, so every half of the output is
// shuffled from 16-byte windows of the row loaded where that half's bytes
// lie: a half of colour output needs 18 source bytes (its triples straddle
// the halves' edges), taken from two windows two bytes apart. Colour repeats
// every 96 bytes (three stores), grey every 32 pixels. The caller chooses it
// only when the processor has AVX2. The pixels after the last whole period
// take the SSSE3 kernel.

#include "kivo/gui/win32/DibPixels.h"

#if defined(__i386__) || defined(__x86_64__)

#include "kivo/processing/detail/Vectors_avx2.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace kivo::detail {

namespace {

using kivo::avx2::Store;

// Two 16-byte windows, low and high half.
inline __m256i Windows(const unsigned char *low, const unsigned char *high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(kivo::sse2::Load(low)), kivo::sse2::Load(high), 1);
}

// 32 grey bytes become 96: target byte i is grey byte i / 3.
std::size_t GreyRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m256i first = _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5,  //
                                         5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m256i second = _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,  //
                                          0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m256i third = _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10,  //
                                         10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  std::size_t x = 0;
  for (; x + 32 <= width; x += 32) {
    const unsigned char *grey = source + x;
    unsigned char *out = target + 3 * x;
    Store(out, _mm256_shuffle_epi8(Windows(grey, grey), first));
    Store(out + 32, _mm256_shuffle_epi8(Windows(grey, grey + 16), second));
    Store(out + 64, _mm256_shuffle_epi8(Windows(grey + 16, grey + 16), third));
  }
  return x;
}

constexpr signed char n = -128;  // a shuffle index that yields 0

// One store of colour output: its low half from the window at low, its high
// half from the window at high, each or-ed with the window two bytes on for
// the one or two bytes past the window's end.
inline __m256i TurnedTriples(const unsigned char *low, const unsigned char *high, __m256i nearBytes, __m256i farBytes) {
  return _mm256_or_si256(_mm256_shuffle_epi8(Windows(low, high), nearBytes),
                         _mm256_shuffle_epi8(Windows(low + 2, high + 2), farBytes));
}

// Colour rows, 96 bytes (three stores) per turn, when whole triples fill
// both again. A half whose first output byte is the second or third of a
// triple starts its window one or two bytes earlier. The last window of a
// turn ends at its 96th byte, so a turn reads nothing past the row.
std::size_t ColourRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  const __m256i near0 = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n,  //
                                         1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n, n);
  const __m256i far0 = _mm256_setr_epi8(n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, 15,  //
                                        n, n, n, n, n, n, n, n, n, n, n, n, n, n, 15, 14);
  const __m256i near1 = _mm256_setr_epi8(0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n, n, 15,  //
                                         2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n);
  const __m256i far1 = _mm256_setr_epi8(n, n, n, n, n, n, n, n, n, n, n, n, n, 15, 14, n,  //
                                        n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, 15);
  const __m256i near2 = _mm256_setr_epi8(1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n, n,  //
                                         0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, n, n, 15);
  const __m256i far2 = _mm256_setr_epi8(n, n, n, n, n, n, n, n, n, n, n, n, n, n, 15, 14,  //
                                        n, n, n, n, n, n, n, n, n, n, n, n, n, 15, 14, n);
  const std::size_t bytes = 3 * width;
  std::size_t i = 0;
  for (; i + 96 <= bytes; i += 96) {
    const unsigned char *in = source + i;
    const __m256i first = TurnedTriples(in, in + 15, near0, far0);
    const __m256i second = TurnedTriples(in + 30, in + 48, near1, far1);
    const __m256i third = TurnedTriples(in + 63, in + 78, near2, far2);
    Store(target + i, first);
    Store(target + i + 32, second);
    Store(target + i + 64, third);
  }
  return i / 3;
}

}  // namespace

void ConvertDibRowAvx2(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  const std::size_t done = grey ? GreyRow(source, target, width) : ColourRow(source, target, width);
  ConvertRestOfDibRow(source, target, width, grey, done, ConvertDibRowSsse3);
}

}  // namespace kivo::detail

#endif
