#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoPlugin::Sse2 {

using kivo::sse2::Load;
using kivo::sse2::Store;

namespace {

// The byte's high bit, 16 bytes to 16 bits.
std::uint64_t HighBits(const std::uint8_t *bytes) { return static_cast<std::uint32_t>(_mm_movemask_epi8(Load(bytes))); }

}  // namespace

void PackBits(const std::uint8_t *bytes, std::uint64_t *bits, int count) {
  int x = 0;
  for (; x + 64 <= count; x += 64)
    bits[x / 64] = HighBits(bytes + x) | HighBits(bytes + x + 16) << 16 | HighBits(bytes + x + 32) << 32 |
                   HighBits(bytes + x + 48) << 48;
  Scalar::PackBits(bytes + x, bits + x / 64, count - x);
}

// Each 16 bits to 16 bytes: the two bytes of bits doubled into 8 words each
// by unpacks, then byte j kept where its bit j % 8 is set.
void UnpackBits(const std::uint64_t *bits, std::uint8_t *bytes, int count) {
  const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const int word = static_cast<int>((bits[x / 64] >> (x % 64)) & 0xFFFF);
    const __m128i pairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), _mm_cvtsi32_si128(word));  // b0 b0 b1 b1
    const __m128i quads = _mm_unpacklo_epi16(pairs, pairs);                                     // b0 x4, b1 x4
    const __m128i spread = _mm_unpacklo_epi32(quads, quads);                                    // b0 x8, b1 x8
    Store(bytes + x, _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit));
  }
  for (; x < count; ++x) bytes[x] = (bits[x / 64] >> (x % 64)) & 1 ? 255 : 0;
}

}  // namespace KivoPlugin::Sse2
