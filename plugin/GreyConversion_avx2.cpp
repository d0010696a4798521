#include "kivo/plugin/Kernels.h"
#include "kivo/processing/Vectors_avx2.h"

namespace KivoPlugin::Avx2 {

namespace {

using kivo::avx2::Load;
using kivo::avx2::Store;

// Two 16-byte loads, one per 128-bit lane. Broadcast loads and a blend keep
// the shuffle unit free for the channel shuffles, which it is busy with.
__m256i LoadLanes(const std::uint8_t *low, const std::uint8_t *high) {
  const __m256i lowHalf = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(low)));
  const __m256i highHalf = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(high)));
  return _mm256_blend_epi32(lowHalf, highHalf, 0xF0);
}

// Sixteen interleaved pixels are 48 bytes in three 16-byte parts. Byte p of
// part j is channel (16 j + p) mod 3 = (j + p) mod 3, so for each channel the
// three parts hold its bytes at disjoint positions that together fill all 16:
// two byte blends pick them into one register (byte p from part
// (channel - p) mod 3), and one byte shuffle puts them in pixel order (pixel
// k's byte lies at position (3 k + channel) mod 16). That is three shuffles
// per channel fewer than one shuffle per part and channel.
struct ChannelTables {
  alignas(32) signed char fromSecond[3][32];  // [channel][byte]: high bit picks part 1
  alignas(32) signed char fromThird[3][32];   // high bit picks part 2
  alignas(32) signed char order[3][32];       // pixel k from position (3 k + channel) mod 16
};

constexpr ChannelTables MakeChannelTables() {
  ChannelTables tables{};
  for (int channel = 0; channel < 3; ++channel)
    for (int j = 0; j < 32; ++j) {
      const int p = j % 16;
      const int part = ((channel - p) % 3 + 3) % 3;
      tables.fromSecond[channel][j] = static_cast<signed char>(part == 1 ? -1 : 0);
      tables.fromThird[channel][j] = static_cast<signed char>(part == 2 ? -1 : 0);
      tables.order[channel][j] = static_cast<signed char>((3 * p + channel) % 16);
    }
  return tables;
}

constexpr ChannelTables kChannelTables = MakeChannelTables();

__m256i LoadTable(const signed char (&table)[32]) {
  return _mm256_load_si256(reinterpret_cast<const __m256i *>(table));
}

// Splits 32 interleaved pixels (96 bytes): the low lanes take pixels 0..15,
// the high lanes pixels 16..31, so every channel comes out in pixel order.
struct Channels {
  __m256i red, green, blue;
};

class Deinterleaver {
 public:
  Deinterleaver() {
    for (int channel = 0; channel < 3; ++channel) {
      fromSecond_[channel] = LoadTable(kChannelTables.fromSecond[channel]);
      fromThird_[channel] = LoadTable(kChannelTables.fromThird[channel]);
      order_[channel] = LoadTable(kChannelTables.order[channel]);
    }
  }

  Channels Split(const std::uint8_t *rgb) const {
    const __m256i parts[3] = {LoadLanes(rgb, rgb + 48), LoadLanes(rgb + 16, rgb + 64), LoadLanes(rgb + 32, rgb + 80)};
    return {Gather(parts, 0), Gather(parts, 1), Gather(parts, 2)};
  }

 private:
  __m256i Gather(const __m256i parts[3], int channel) const {
    const __m256i picked =
        _mm256_blendv_epi8(_mm256_blendv_epi8(parts[0], parts[1], fromSecond_[channel]), parts[2], fromThird_[channel]);
    return _mm256_shuffle_epi8(picked, order_[channel]);
  }

  __m256i fromSecond_[3], fromThird_[3], order_[3];
};

// Floor of (a + b) / 2: the rounding average minus the bit it rounded up.
__m256i FloorAverage(__m256i a, __m256i b) {
  return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
}

// (R + 2G + B + 2) >> 2 equals the rounding average of G and floor((R + B) / 2)
// for all byte values, so the quarter-weight grey needs no wider lanes.
__m256i QuarterGrey(__m256i red, __m256i green, __m256i blue) {
  return _mm256_avg_epu8(green, FloorAverage(red, blue));
}

// (9797 R + 19235 G + 3736 B + 16384) >> 15 for pixels in 16-bit lanes: the
// pairs (R, G) and (B, 1) are multiplied and added into 32-bit sums. Unpacks
// and packs both work within 128-bit lanes, so the pixel order is kept.
__m256i WeightedGrey16(__m256i red, __m256i green, __m256i blue) {
  const __m256i redGreenWeights = _mm256_set1_epi32((19235 << 16) | 9797);
  const __m256i blueRoundingWeights = _mm256_set1_epi32((16384 << 16) | 3736);
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(red, green), redGreenWeights),
                                       _mm256_madd_epi16(_mm256_unpacklo_epi16(blue, one), blueRoundingWeights));
  const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(red, green), redGreenWeights),
                                        _mm256_madd_epi16(_mm256_unpackhi_epi16(blue, one), blueRoundingWeights));
  return _mm256_packs_epi32(_mm256_srli_epi32(low, 15), _mm256_srli_epi32(high, 15));
}

__m256i WeightedGrey(__m256i red, __m256i green, __m256i blue) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i low = WeightedGrey16(_mm256_unpacklo_epi8(red, zero), _mm256_unpacklo_epi8(green, zero),
                                     _mm256_unpacklo_epi8(blue, zero));
  const __m256i high = WeightedGrey16(_mm256_unpackhi_epi8(red, zero), _mm256_unpackhi_epi8(green, zero),
                                      _mm256_unpackhi_epi8(blue, zero));
  return _mm256_packus_epi16(low, high);
}

}  // namespace

// The 32 pixels of a block are all loaded before the block's grey bytes are
// stored, and those lie in front of every later block's colour bytes: the
// grey output may start at the colour input's first byte.
void QuarterGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  const Deinterleaver deinterleaver;
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const Channels c = deinterleaver.Split(rgb + 3 * i);
    Store(grey + i, QuarterGrey(c.red, c.green, c.blue));
  }
  Scalar::QuarterGreyFromInterleaved(rgb + 3 * i, grey + i, count - i);
}

void WeightedGreyFromInterleaved(const std::uint8_t *rgb, std::uint8_t *grey, int count) {
  const Deinterleaver deinterleaver;
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const Channels c = deinterleaver.Split(rgb + 3 * i);
    Store(grey + i, WeightedGrey(c.red, c.green, c.blue));
  }
  Scalar::WeightedGreyFromInterleaved(rgb + 3 * i, grey + i, count - i);
}

void QuarterGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                           std::uint8_t *grey, int count) {
  int i = 0;
  for (; i + 32 <= count; i += 32) Store(grey + i, QuarterGrey(Load(red + i), Load(green + i), Load(blue + i)));
  Scalar::QuarterGreyFromPlanar(red + i, green + i, blue + i, grey + i, count - i);
}

void WeightedGreyFromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue,
                            std::uint8_t *grey, int count) {
  int i = 0;
  for (; i + 32 <= count; i += 32) Store(grey + i, WeightedGrey(Load(red + i), Load(green + i), Load(blue + i)));
  Scalar::WeightedGreyFromPlanar(red + i, green + i, blue + i, grey + i, count - i);
}

}  // namespace KivoPlugin::Avx2
