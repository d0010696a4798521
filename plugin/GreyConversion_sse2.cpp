#include "kivo/plugin/GreyEntries.h"
#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoPlugin::Sse2 {

namespace {

using kivo::sse2::Load;
using kivo::sse2::Store;

// Floor of (a + b) / 2: the rounding average minus the bit it rounded up.
__m128i FloorAverage(__m128i a, __m128i b) {
  return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// (R + 2G + B + 2) >> 2 equals the rounding average of G and floor((R + B) / 2)
// for all byte values, so the quarter-weight grey needs no wider lanes.
__m128i QuarterGrey(__m128i red, __m128i green, __m128i blue) { return _mm_avg_epu8(green, FloorAverage(red, blue)); }

// (9797 R + 19235 G + 3736 B + 16384) >> 15 for eight pixels in 16-bit lanes:
// the pairs (R, G) and (B, 1) are multiplied and added into 32-bit sums.
__m128i WeightedGrey8(__m128i red, __m128i green, __m128i blue) {
  const __m128i redGreenWeights = _mm_set1_epi32((19235 << 16) | 9797);
  const __m128i blueRoundingWeights = _mm_set1_epi32((16384 << 16) | 3736);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i low = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(red, green), redGreenWeights),
                                    _mm_madd_epi16(_mm_unpacklo_epi16(blue, one), blueRoundingWeights));
  const __m128i high = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(red, green), redGreenWeights),
                                     _mm_madd_epi16(_mm_unpackhi_epi16(blue, one), blueRoundingWeights));
  return _mm_packs_epi32(_mm_srli_epi32(low, 15), _mm_srli_epi32(high, 15));
}

__m128i WeightedGrey(__m128i red, __m128i green, __m128i blue) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low =
      WeightedGrey8(_mm_unpacklo_epi8(red, zero), _mm_unpacklo_epi8(green, zero), _mm_unpacklo_epi8(blue, zero));
  const __m128i high =
      WeightedGrey8(_mm_unpackhi_epi8(red, zero), _mm_unpackhi_epi8(green, zero), _mm_unpackhi_epi8(blue, zero));
  return _mm_packus_epi16(low, high);
}

// Splits 32 interleaved pixels (96 bytes) into red, green and blue, 16 pixels
// per register: v[0], v[1] red, v[2], v[3] green, v[4], v[5] blue. Byte k
// of the 96 holds pixel k / 3, channel k % 3; one round of unpacks moves byte
// k to position 2k mod 95, so five rounds move it to 32k mod 95, which is
// 32 * channel + pixel.
void Deinterleave32(const std::uint8_t *rgb, __m128i v[6]) {
  for (int k = 0; k < 6; ++k) v[k] = Load(rgb + 16 * k);
  for (int round = 0; round < 5; ++round) {
    const __m128i w0 = _mm_unpacklo_epi8(v[0], v[3]);
    const __m128i w1 = _mm_unpackhi_epi8(v[0], v[3]);
    const __m128i w2 = _mm_unpacklo_epi8(v[1], v[4]);
    const __m128i w3 = _mm_unpackhi_epi8(v[1], v[4]);
    const __m128i w4 = _mm_unpacklo_epi8(v[2], v[5]);
    const __m128i w5 = _mm_unpackhi_epi8(v[2], v[5]);
    v[0] = w0, v[1] = w1, v[2] = w2, v[3] = w3, v[4] = w4, v[5] = w5;
  }
}

// What a kernel stores of each grey vector: the grey itself, or 255 where it
// reaches the threshold.
struct AsGrey {
  __m128i operator()(__m128i grey) const { return grey; }
};

struct AtThreshold {
  explicit AtThreshold(std::uint8_t threshold) : level(_mm_set1_epi8(static_cast<char>(threshold))) {}
  __m128i operator()(__m128i grey) const { return kivo::sse2::AtLeast(grey, level); }
  __m128i level;
};

using GreyOf = __m128i (*)(__m128i red, __m128i green, __m128i blue);

// The 32 pixels of a block are all loaded before the block's bytes are
// stored, and those lie in front of every later block's colour bytes: the
// output may start at the colour input's first byte. Returns the pixels
// done; the rest is the scalar kernels'.
template <GreyOf kGrey, class Finish>
int FromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count, Finish finish) {
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m128i v[6];
    Deinterleave32(rgb + 3 * i, v);
    Store(output + i, finish(kGrey(v[0], v[2], v[4])));
    Store(output + i + 16, finish(kGrey(v[1], v[3], v[5])));
  }
  return i;
}

template <GreyOf kGrey, class Finish>
int FromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, std::uint8_t *output,
               int count, Finish finish) {
  int i = 0;
  for (; i + 16 <= count; i += 16) Store(output + i, finish(kGrey(Load(red + i), Load(green + i), Load(blue + i))));
  return i;
}

}  // namespace

KIVO_PLUGIN_GREY_ENTRIES_WITH_SCALAR_TAIL

}  // namespace KivoPlugin::Sse2
