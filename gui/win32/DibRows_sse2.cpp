// The SSE2 twin of the scalar row conversion. Compiled for SSE2 with a
// function attribute, so that one 32-bit program still runs on a processor
// without it: the caller chooses this kernel only when the processor has it.

#include "kivo/gui/win32/DibPixels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <emmintrin.h>

namespace {

// Four grey pixels, each as four equal bytes in a 32-bit lane, become 12
// bytes g0 g0 g0 g1 | g1 g1 g2 g2 | g2 g3 g3 g3: each lane keeps its low bytes
// and takes the rest from the next lane. The 16-byte store writes 4 bytes
// beyond, which the next store overwrites.
__attribute__((target("sse2"))) inline void StoreFourGrey(unsigned char *target, __m128i lanes) {
  const __m128i own = _mm_set_epi32(0, 0x000000FF, 0x0000FFFF, 0x00FFFFFF);
  const __m128i next = _mm_shuffle_epi32(lanes, _MM_SHUFFLE(3, 3, 2, 1));
  const __m128i bytes = _mm_or_si128(_mm_and_si128(own, lanes), _mm_andnot_si128(own, next));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(target), bytes);
}

// Sixteen grey pixels per round while a round's last store ends inside the row.
__attribute__((target("sse2"))) std::size_t GreyRows(const unsigned char *source, unsigned char *target,
                                                     std::size_t width) {
  std::size_t x = 0;
  for (; x + 18 <= width; x += 16) {
    const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
    const __m128i pairsLow = _mm_unpacklo_epi8(grey, grey);
    const __m128i pairsHigh = _mm_unpackhi_epi8(grey, grey);
    unsigned char *out = target + 3 * x;
    StoreFourGrey(out, _mm_unpacklo_epi16(pairsLow, pairsLow));
    StoreFourGrey(out + 12, _mm_unpackhi_epi16(pairsLow, pairsLow));
    StoreFourGrey(out + 24, _mm_unpacklo_epi16(pairsHigh, pairsHigh));
    StoreFourGrey(out + 36, _mm_unpackhi_epi16(pairsHigh, pairsHigh));
  }
  return x;
}

// The byte masks of one 16-byte vector of triples whose first byte is channel
// phase of its triple: the middle channel stays, the first takes the byte two
// places on (its blue), the last the byte two places back (its red).
struct SwapMasks {
  __m128i keep, fromAhead, fromBehind;
};

__attribute__((target("sse2"))) SwapMasks MasksForPhase(int phase) {
  alignas(16) unsigned char keep[16], ahead[16], behind[16];
  for (int i = 0; i < 16; ++i) {
    const int channel = (phase + i) % 3;
    keep[i] = channel == 1 ? 0xFF : 0;
    ahead[i] = channel == 0 ? 0xFF : 0;
    behind[i] = channel == 2 ? 0xFF : 0;
  }
  return {_mm_load_si128(reinterpret_cast<const __m128i *>(keep)),
          _mm_load_si128(reinterpret_cast<const __m128i *>(ahead)),
          _mm_load_si128(reinterpret_cast<const __m128i *>(behind))};
}

__attribute__((target("sse2"))) inline void SwapVector(const unsigned char *source, unsigned char *target,
                                                       const SwapMasks &masks) {
  const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source));
  const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + 2));
  const __m128i behind = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source - 2));
  const __m128i bytes =
      _mm_or_si128(_mm_and_si128(masks.keep, here),
                   _mm_or_si128(_mm_and_si128(masks.fromAhead, ahead), _mm_and_si128(masks.fromBehind, behind)));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(target), bytes);
}

// Sixteen colour pixels (48 bytes, three vectors of phases 0, 1 and 2) per
// round, from the row's second pixel on, so that the loads two bytes before
// and after a vector stay inside the row. Returns the number of pixels done
// from the row's start.
__attribute__((target("sse2"))) std::size_t ColourRows(const unsigned char *source, unsigned char *target,
                                                       std::size_t width) {
  if (width < 18) return 0;
  const SwapMasks phase0 = MasksForPhase(0), phase1 = MasksForPhase(1), phase2 = MasksForPhase(2);
  const std::size_t bytes = 3 * width;
  std::size_t i = 3;
  for (; i + 48 + 2 <= bytes; i += 48) {
    SwapVector(source + i, target + i, phase0);
    SwapVector(source + i + 16, target + i + 16, phase1);
    SwapVector(source + i + 32, target + i + 32, phase2);
  }
  target[0] = source[2];
  target[1] = source[1];
  target[2] = source[0];
  return i / 3;
}

}  // namespace

__attribute__((target("sse2"))) void ConvertDibRowSse2(const unsigned char *source, unsigned char *target,
                                                       std::size_t width, bool grey) {
  // The pixels that the vectors leave, at the row's end, take the scalar code.
  const std::size_t done = grey ? GreyRows(source, target, width) : ColourRows(source, target, width);
  ConvertDibRowScalar(source + (grey ? done : 3 * done), target + 3 * done, width - done, grey);
}

#endif
