// The SSE2 twins of the scalar row kernels; the caller chooses them only
// when the processor has SSE2.

#include "kivo/gui/win32/DibPixels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <cstdint>
#include <cstring>

#include "kivo/processing/detail/Vectors_sse2.h"

namespace kivo::detail {

namespace {

using namespace kivo::sse2;

// Four grey pixels, each as four equal bytes in a 32-bit lane, become 12
// bytes g0 g0 g0 g1 | g1 g1 g2 g2 | g2 g3 g3 g3: each lane keeps its low bytes
// and takes the rest from the next lane. The 16-byte store writes 4 bytes
// beyond, which the next store overwrites.
inline void StoreFourGrey(unsigned char *target, __m128i lanes) {
  const __m128i own = _mm_set_epi32(0, 0x000000FF, 0x0000FFFF, 0x00FFFFFF);
  const __m128i next = _mm_shuffle_epi32(lanes, _MM_SHUFFLE(3, 3, 2, 1));
  Store(target, _mm_or_si128(_mm_and_si128(own, lanes), _mm_andnot_si128(own, next)));
}

// Sixteen grey pixels per round while a round's last store ends inside the
// row. Returns the number of pixels done from the row's start.
std::size_t GreyRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  std::size_t x = 0;
  for (; x + 18 <= width; x += 16) {
    const __m128i grey = Load(source + x);
    const __m128i pairsLow = _mm_unpacklo_epi8(grey, grey);
    const __m128i pairsHigh = _mm_unpackhi_epi8(grey, grey);
    const std::size_t at = 3 * x;
    StoreFourGrey(target + at, _mm_unpacklo_epi16(pairsLow, pairsLow));
    StoreFourGrey(target + at + 12, _mm_unpackhi_epi16(pairsLow, pairsLow));
    StoreFourGrey(target + at + 24, _mm_unpacklo_epi16(pairsHigh, pairsHigh));
    StoreFourGrey(target + at + 36, _mm_unpackhi_epi16(pairsHigh, pairsHigh));
  }
  return x;
}

// The byte masks of one 16-byte vector of triples whose first byte is channel
// phase of its triple: the middle channel stays, the first takes the byte two
// places on (its blue), the last the byte two places back (its red).
struct SwapMasks {
  __m128i keep, fromAhead, fromBehind;
};

SwapMasks MasksForPhase(int phase) {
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

inline void SwapVector(const unsigned char *source, unsigned char *target, const SwapMasks &masks) {
  const __m128i here = Load(source), ahead = Load(source + 2), behind = Load(source - 2);
  StoreAligned(target,
               _mm_or_si128(_mm_and_si128(masks.keep, here), _mm_or_si128(_mm_and_si128(masks.fromAhead, ahead),
                                                                          _mm_and_si128(masks.fromBehind, behind))));
}

// Sixteen colour pixels (48 bytes, three vectors of phases 0, 1 and 2) per
// round, from the first pixel (the second at the earliest, so that the loads
// two bytes before and after a vector stay inside the row) whose bytes start
// on a 16-byte boundary of the target, so that the stores are aligned. The
// pixels before it take the scalar code. Returns the number of pixels done
// from the row's start.
std::size_t ColourRow(const unsigned char *source, unsigned char *target, std::size_t width) {
  // 3 * 11 = 33 = 1 (mod 16): pixel first starts on a boundary.
  std::size_t first = (16 - reinterpret_cast<std::uintptr_t>(target) % 16) % 16 * 11 % 16;
  if (first == 0) first = 16;
  if (width < first + 18) return 0;
  ConvertDibRowScalar(source, target, first, false);
  const SwapMasks phase0 = MasksForPhase(0), phase1 = MasksForPhase(1), phase2 = MasksForPhase(2);
  const std::size_t bytes = 3 * width;
  std::size_t i = 3 * first;
  for (; i + 48 + 2 <= bytes; i += 48) {
    SwapVector(source + i, target + i, phase0);
    SwapVector(source + i + 16, target + i + 16, phase1);
    SwapVector(source + i + 32, target + i + 32, phase2);
  }
  return i / 3;
}

}  // namespace

void ConvertDibRowSse2(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  // The pixels that the vectors leave, at the row's end, take the scalar code.
  const std::size_t done = grey ? GreyRow(source, target, width) : ColourRow(source, target, width);
  ConvertRestOfDibRow(source, target, width, grey, done, ConvertDibRowScalar);
}

// Compares 16 bytes at a time up to the first difference, then copies the
// rest of the row from there.
bool UpdateRowSse2(const unsigned char *source, unsigned char *saved, std::size_t n) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(Load(source + i), Load(saved + i))) != 0xFFFF) break;
  }
  for (; i < n && source[i] == saved[i]; ++i) {
  }
  if (i == n) return false;
  std::memcpy(saved + i, source + i, n - i);
  return true;
}

}  // namespace kivo::detail

#endif
