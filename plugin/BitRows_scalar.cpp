/*
 * Packs byte rows into 64-bit words, pixel x at bit x % 64 of word x / 64, unpacks them, and
 * erodes or dilates the packed rows by a 3 by 3 square. Both operations combine the three rows
 * first, then each column with its two neighbours.
 */
#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Scalar {

void PackBits(const std::uint8_t *bytes, std::uint64_t *bits, int count) {
  for (int w = 0; w * 64 < count; ++w) {
    std::uint64_t word = 0;
    // Only the high bit counts: 127 gives 0, 128 gives 1. Bits past count in the last word stay 0.
    for (int b = 0; b < 64 && w * 64 + b < count; ++b) word |= static_cast<std::uint64_t>(bytes[w * 64 + b] >> 7) << b;
    bits[w] = word;
  }
}

void UnpackBits(const std::uint64_t *bits, std::uint8_t *bytes, int count) {
  for (int x = 0; x < count; ++x) bytes[x] = (bits[x / 64] >> (x % 64)) & 1 ? 255 : 0;
}

}  // namespace KivoPlugin::Scalar

namespace KivoPlugin::Scalar {

namespace {

// Word w combined with its left and right neighbours, whose bits cross in
// from the words before and after it.
template <bool kErosion>
void Neighbours(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, std::uint64_t *out,
                int words) {
  auto column = [&](int w) {
    if (w >= words) return std::uint64_t{0};
    return kErosion ? above[w] & row[w] & below[w] : above[w] | row[w] | below[w];
  };
  // Outside the row's words everything counts as 0, so erosion clears the outermost bits.
  std::uint64_t before = 0, current = column(0);
  for (int w = 0; w < words; ++w) {
    const std::uint64_t after = column(w + 1);
    // Bit 63 of the word before enters at bit 0, bit 0 of the word after at bit 63. Bits 0110
    // shift to 1100 and 0011: erosion gives 0000, dilation 1111.
    const std::uint64_t left = current << 1 | before >> 63, right = current >> 1 | after << 63;
    out[w] = kErosion ? current & left & right : current | left | right;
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

}  // namespace KivoPlugin::Scalar
