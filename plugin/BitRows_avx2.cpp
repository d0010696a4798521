#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx2.h"

namespace KivoPlugin::Avx2 {

using kivo::avx2::Load;
using kivo::avx2::Store;

namespace {

// The byte's high bit, 32 bytes to 32 bits.
std::uint64_t HighBits(const std::uint8_t *bytes) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(Load(bytes)));
}

}  // namespace

void PackBits(const std::uint8_t *bytes, std::uint64_t *bits, int count) {
  int x = 0;
  for (; x + 64 <= count; x += 64) bits[x / 64] = HighBits(bytes + x) | HighBits(bytes + x + 32) << 32;
  Scalar::PackBits(bytes + x, bits + x / 64, count - x);
}

// Each 32 bits to 32 bytes: byte j takes bit j % 8 of the bits' byte j / 8,
// which a byte shuffle of the broadcast bits brings to it.
void UnpackBits(const std::uint64_t *bits, std::uint8_t *bytes, int count) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                          2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
  auto bytesOf = [&](std::uint32_t half) {
    const __m256i picked =
        _mm256_and_si256(_mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(half)), spread), bit);
    return _mm256_cmpeq_epi8(picked, bit);
  };
  int x = 0;
  for (; x + 64 <= count; x += 64) {
    const std::uint64_t word = bits[x / 64];
    Store(bytes + x, bytesOf(static_cast<std::uint32_t>(word)));
    Store(bytes + x + 32, bytesOf(static_cast<std::uint32_t>(word >> 32)));
  }
  if (x + 32 <= count) {
    Store(bytes + x, bytesOf(static_cast<std::uint32_t>(bits[x / 64])));
    x += 32;
  }
  for (; x < count; ++x) bytes[x] = (bits[x / 64] >> (x % 64)) & 1 ? 255 : 0;
}

namespace {

// Four words from w on, 0 past the row's last word.
template <bool kErosion>
__m256i Columns(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int w, int words) {
  auto combine = [](__m256i a, __m256i b) { return kErosion ? _mm256_and_si256(a, b) : _mm256_or_si256(a, b); };
  if (w + 4 <= words) return combine(combine(Load(above + w), Load(row + w)), Load(below + w));
  if (w >= words) return _mm256_setzero_si256();
  const __m256i kept = _mm256_cmpgt_epi64(_mm256_set1_epi64x(words - w), _mm256_setr_epi64x(0, 1, 2, 3));
  auto load = [&](const std::uint64_t *at) {
    return _mm256_maskload_epi64(reinterpret_cast<const long long *>(at + w), kept);
  };
  return combine(combine(load(above), load(row)), load(below));
}

// The rows' words four at a time: the word before each word (its left
// neighbours' bits) and the word after it come from the vectors around it
// by a lane permute and a byte alignment.
template <bool kErosion>
void Neighbours(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
                int words) {
  __m256i before = _mm256_setzero_si256();
  __m256i current = Columns<kErosion>(above, row, below, 0, words);
  for (int w = 0; w < words; w += 4) {
    const __m256i after = Columns<kErosion>(above, row, below, w + 4, words);
    const __m256i previousWords = _mm256_alignr_epi8(current, _mm256_permute2x128_si256(before, current, 0x21), 8);
    const __m256i nextWords = _mm256_alignr_epi8(_mm256_permute2x128_si256(current, after, 0x21), current, 8);
    const __m256i left = _mm256_or_si256(_mm256_slli_epi64(current, 1), _mm256_srli_epi64(previousWords, 63));
    const __m256i right = _mm256_or_si256(_mm256_srli_epi64(current, 1), _mm256_slli_epi64(nextWords, 63));
    const __m256i result = kErosion ? _mm256_and_si256(_mm256_and_si256(current, left), right)
                                    : _mm256_or_si256(_mm256_or_si256(current, left), right);
    if (w + 4 <= words)
      Store(out + w, result);
    else
      _mm256_maskstore_epi64(reinterpret_cast<long long *>(out + w),
                             _mm256_cmpgt_epi64(_mm256_set1_epi64x(words - w), _mm256_setr_epi64x(0, 1, 2, 3)), result);
    before = current;
    current = after;
  }
}

}  // namespace

void ErodeBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
               int words) {
  Neighbours<true>(above, row, below, out, words);
}

void DilateBits(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
                int words) {
  Neighbours<false>(above, row, below, out, words);
}

}  // namespace KivoPlugin::Avx2
