#include <immintrin.h>

#include <cstdint>

#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx512.h"

namespace KivoPlugin::Avx512 {

namespace {

using namespace kivo::avx512;

// Sixty-four interleaved pixels are 192 bytes in three vectors. Pixel k's
// byte of a channel lies at 3 k + channel: the first two vectors hold it
// below 128, where a two-vector byte permute picks it, and the third one
// above, where a one-vector permute picks it (index minus 128, the same
// index in its low six bits) into the bytes that the mask marks.
struct ChannelTables {
  alignas(64) unsigned char index[3][kLanes];  // [channel][pixel]: (3 k + channel) mod 128
  __mmask64 fromThird[3];                      // pixels whose byte lies in the third vector
};

constexpr ChannelTables MakeChannelTables() {
  ChannelTables tables{};
  for (int channel = 0; channel < 3; ++channel)
    for (int k = 0; k < kLanes; ++k) {
      const int at = 3 * k + channel;
      tables.index[channel][k] = static_cast<unsigned char>(at % 128);
      if (at >= 128) tables.fromThird[channel] |= __mmask64{1} << k;
    }
  return tables;
}

constexpr ChannelTables kChannelTables = MakeChannelTables();

struct Channels {
  __m512i red, green, blue;
};

// The three channels of 64 pixels, or of the first count of them: then
// masked-out bytes are never read, and the channels' bytes past count are
// zero. Plain loads where the block is whole: they stream from memory
// faster than masked ones.
class Deinterleaver {
 public:
  Deinterleaver() {
    for (int channel = 0; channel < 3; ++channel) index_[channel] = _mm512_load_si512(kChannelTables.index[channel]);
  }

  Channels Split(const std::uint8_t *rgb) const {
    const __m512i parts[3] = {_mm512_loadu_si512(rgb), _mm512_loadu_si512(rgb + kLanes),
                              _mm512_loadu_si512(rgb + 2 * kLanes)};
    return {Gather(parts, 0), Gather(parts, 1), Gather(parts, 2)};
  }

  Channels SplitFirst(const std::uint8_t *rgb, int count) const {
    const int bytes = 3 * count;
    const __m512i parts[3] = {_mm512_maskz_loadu_epi8(FirstBytes(bytes), rgb),
                              _mm512_maskz_loadu_epi8(FirstBytes(bytes - kLanes), rgb + kLanes),
                              _mm512_maskz_loadu_epi8(FirstBytes(bytes - 2 * kLanes), rgb + 2 * kLanes)};
    return {Gather(parts, 0), Gather(parts, 1), Gather(parts, 2)};
  }

 private:
  __m512i Gather(const __m512i parts[3], int channel) const {
    const __m512i low = _mm512_permutex2var_epi8(parts[0], index_[channel], parts[1]);
    return _mm512_mask_permutexvar_epi8(low, kChannelTables.fromThird[channel], index_[channel], parts[2]);
  }

  __m512i index_[3];
};

// Floor of (a + b) / 2: the rounding average minus the bit it rounded up.
__m512i FloorAverage(__m512i a, __m512i b) {
  return _mm512_sub_epi8(_mm512_avg_epu8(a, b), _mm512_and_si512(_mm512_xor_si512(a, b), _mm512_set1_epi8(1)));
}

// (R + 2G + B + 2) >> 2 equals the rounding average of G and floor((R + B) / 2)
// for all byte values, so the quarter-weight grey needs no wider lanes.
__m512i QuarterGrey(const Channels &c) { return _mm512_avg_epu8(c.green, FloorAverage(c.red, c.blue)); }

// Each 32-bit lane shifted right by 15. (The zero-masked form: the plain
// one's undefined pass-through operand trips the compiler's warning about
// uninitialized values.)
__m512i ShiftRight15(__m512i value) { return _mm512_maskz_srli_epi32(~__mmask16{0}, value, 15); }

// (9797 R + 19235 G + 3736 B + 16384) >> 15 for pixels in 16-bit lanes: the
// pairs (R, G) and (B, 1) are multiplied and added into 32-bit sums. Unpacks
// and packs both work within 128-bit lanes, so the pixel order is kept.
__m512i WeightedGrey16(__m512i red, __m512i green, __m512i blue) {
  const __m512i redGreenWeights = _mm512_set1_epi32((19235 << 16) | 9797);
  const __m512i blueRoundingWeights = _mm512_set1_epi32((16384 << 16) | 3736);
  const __m512i one = _mm512_set1_epi16(1);
  const __m512i low = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(red, green), redGreenWeights),
                                       _mm512_madd_epi16(_mm512_unpacklo_epi16(blue, one), blueRoundingWeights));
  const __m512i high = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(red, green), redGreenWeights),
                                        _mm512_madd_epi16(_mm512_unpackhi_epi16(blue, one), blueRoundingWeights));
  return _mm512_packs_epi32(ShiftRight15(low), ShiftRight15(high));
}

// Always inline: the compiler kept it out of line, a call for every 64
// pixels.
[[gnu::always_inline]] inline __m512i WeightedGrey(const Channels &c) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i low = WeightedGrey16(_mm512_unpacklo_epi8(c.red, zero), _mm512_unpacklo_epi8(c.green, zero),
                                     _mm512_unpacklo_epi8(c.blue, zero));
  const __m512i high = WeightedGrey16(_mm512_unpackhi_epi8(c.red, zero), _mm512_unpackhi_epi8(c.green, zero),
                                      _mm512_unpackhi_epi8(c.blue, zero));
  return _mm512_packus_epi16(low, high);
}

// The pixels in front of the first whose colour bytes start on a 64-byte
// boundary, so that the loads after them do not straddle cache lines (a
// load across two lines costs two): 3 h = -address mod 64, and 43 is the
// inverse of 3 mod 64.
int PixelsBeforeBoundary(const std::uint8_t *rgb) {
  const auto misalignment = static_cast<int>(reinterpret_cast<std::uintptr_t>(rgb) % kLanes);
  return (kLanes - misalignment) % kLanes * 43 % kLanes;
}

// What a kernel stores of each grey vector: the grey itself, or 255 where it
// reaches the threshold.
struct AsGrey {
  __m512i operator()(__m512i grey) const { return grey; }
};

struct AtThreshold {
  explicit AtThreshold(std::uint8_t threshold) : level(_mm512_set1_epi8(static_cast<char>(threshold))) {}
  __m512i operator()(__m512i grey) const { return AtLeast(grey, level); }
  __m512i level;
};

// The pixels of a block are all loaded before the block's bytes are stored,
// and those lie in front of every later block's colour bytes: the output may
// start at the colour input's first byte. The first and the last block read
// and write only the image's bytes.
template <__m512i (*kGrey)(const Channels &), class Finish>
void FromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count, Finish finish) {
  const Deinterleaver deinterleaver;
  int i = PixelsBeforeBoundary(rgb) < count ? PixelsBeforeBoundary(rgb) : count;
  if (i > 0) _mm512_mask_storeu_epi8(output, FirstBytes(i), finish(kGrey(deinterleaver.SplitFirst(rgb, i))));
  for (; i + kLanes <= count; i += kLanes)
    _mm512_storeu_si512(output + i, finish(kGrey(deinterleaver.Split(rgb + 3 * i))));
  if (i < count)
    _mm512_mask_storeu_epi8(output + i, FirstBytes(count - i),
                            finish(kGrey(deinterleaver.SplitFirst(rgb + 3 * i, count - i))));
}

template <__m512i (*kGrey)(const Channels &), class Finish>
void FromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, std::uint8_t *output,
                int count, Finish finish) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Channels c{_mm512_loadu_si512(red + i), _mm512_loadu_si512(green + i), _mm512_loadu_si512(blue + i)};
    _mm512_storeu_si512(output + i, finish(kGrey(c)));
  }
  if (i == count) return;
  const __mmask64 rest = FirstBytes(count - i);
  const Channels c{_mm512_maskz_loadu_epi8(rest, red + i), _mm512_maskz_loadu_epi8(rest, green + i),
                   _mm512_maskz_loadu_epi8(rest, blue + i)};
  _mm512_mask_storeu_epi8(output + i, rest, finish(kGrey(c)));
}

}  // namespace

void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  FromInterleaved<QuarterGrey>(rgb, grey, count, AsGrey{});
}

void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  FromInterleaved<WeightedGrey>(rgb, grey, count, AsGrey{});
}

void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count) {
  FromPlanar<QuarterGrey>(red, green, blue, grey, count, AsGrey{});
}

void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count) {
  FromPlanar<WeightedGrey>(red, green, blue, grey, count, AsGrey{});
}

void QuarterGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                         std::uint8_t threshold) {
  FromInterleaved<QuarterGrey>(rgb, output, count, AtThreshold(threshold));
}

void WeightedGreyThresholdFromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count,
                                          std::uint8_t threshold) {
  FromInterleaved<WeightedGrey>(rgb, output, count, AtThreshold(threshold));
}

void QuarterGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                    std::uint8_t *output, int count, std::uint8_t threshold) {
  FromPlanar<QuarterGrey>(red, green, blue, output, count, AtThreshold(threshold));
}

void WeightedGreyThresholdFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                                     std::uint8_t *output, int count, std::uint8_t threshold) {
  FromPlanar<WeightedGrey>(red, green, blue, output, count, AtThreshold(threshold));
}

}  // namespace KivoPlugin::Avx512
