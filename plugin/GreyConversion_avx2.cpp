#include "kivo/plugin/GreyEntries.h"
#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx2.h"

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

// (9797 R + 19235 G + 3736 B + 16384) >> 15 in 16-bit lanes: each weight is
// 256 h + l with bytes h and l (3736 = 256 * 15 - 104, 16384 = 256 * 64),
// so the sum is 256 H + L with H = 38 R + 75 G + 15 B + 64 and
// L = 69 R + 35 G - 104 B, both within 16 bits and each one byte multiply-add
// of the pairs (R, G) and (B, 1). The grey is the sum >> 15, the high byte of
// the sum >> 7 = 2 H + (L >> 7), which is below 65536: exact in wrapping
// 16-bit lanes, with no 32-bit products.
__m256i WeightedGrey16(__m256i redGreen, __m256i blueOne) {
  const __m256i redGreenHigh = _mm256_set1_epi16((75 << 8) | 38);
  const __m256i redGreenLow = _mm256_set1_epi16((35 << 8) | 69);
  const __m256i blueOneHigh = _mm256_set1_epi16((64 << 8) | 15);
  const __m256i blueOneLow = _mm256_set1_epi16(256 - 104);
  const __m256i high =
      _mm256_add_epi16(_mm256_maddubs_epi16(redGreen, redGreenHigh), _mm256_maddubs_epi16(blueOne, blueOneHigh));
  const __m256i low =
      _mm256_add_epi16(_mm256_maddubs_epi16(redGreen, redGreenLow), _mm256_maddubs_epi16(blueOne, blueOneLow));
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(high, high), _mm256_srai_epi16(low, 7)), 8);
}

// Unpacks and packs both work within 128-bit lanes, so the pixel order is
// kept.
__m256i WeightedGrey(__m256i red, __m256i green, __m256i blue) {
  const __m256i one = _mm256_set1_epi8(1);
  return _mm256_packus_epi16(WeightedGrey16(_mm256_unpacklo_epi8(red, green), _mm256_unpacklo_epi8(blue, one)),
                             WeightedGrey16(_mm256_unpackhi_epi8(red, green), _mm256_unpackhi_epi8(blue, one)));
}

// What a kernel stores of each grey vector: the grey itself, or 255 where it
// reaches the threshold.
struct AsGrey {
  __m256i operator()(__m256i grey) const { return grey; }
};

struct AtThreshold {
  explicit AtThreshold(std::uint8_t threshold) : level(_mm256_set1_epi8(static_cast<char>(threshold))) {}
  __m256i operator()(__m256i grey) const { return kivo::avx2::AtLeast(grey, level); }
  __m256i level;
};

using GreyOf = __m256i (*)(__m256i red, __m256i green, __m256i blue);

// The 32 pixels of a block are all loaded before the block's bytes are
// stored, and those lie in front of every later block's colour bytes: the
// output may start at the colour input's first byte. Returns the pixels
// done; the rest is the scalar kernels'.
template <GreyOf kGrey, class Finish>
int FromInterleaved(const std::uint8_t *rgb, std::uint8_t *output, int count, Finish finish) {
  const Deinterleaver deinterleaver;
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const Channels c = deinterleaver.Split(rgb + 3 * i);
    Store(output + i, finish(kGrey(c.red, c.green, c.blue)));
  }
  return i;
}

template <GreyOf kGrey, class Finish>
int FromPlanar(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, std::uint8_t *output,
               int count, Finish finish) {
  int i = 0;
  for (; i + 32 <= count; i += 32) Store(output + i, finish(kGrey(Load(red + i), Load(green + i), Load(blue + i))));
  return i;
}

}  // namespace

KIVO_PLUGIN_GREY_ENTRIES_WITH_SCALAR_TAIL

}  // namespace KivoPlugin::Avx2
