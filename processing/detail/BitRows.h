#pragma once
// Binary rows of the one-pass pipeline as bits, 64 pixels a word (pixel x
// in bit x % 64 of word x / 64, the bits past the row's end 0): the 3x3
// erosion and dilation then take a few word operations per 64 pixels where
// the byte kernels take a dozen vector steps per 32.

#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// Words of a row of n pixels, rounded up to whole vectors of the widest
// kernels (four words): the words past the row's last one stay 0.
inline int BitWords(int n) { return ((n + 63) / 64 + 3) / 4 * 4; }

// The row's 0/255 bytes as bits, and back, with the plug-in's kernels of the
// best instruction set the processor has.
void PackedRow(const std::uint8_t *bytes, int n, std::uint64_t *bits);
void UnpackedRow(const std::uint64_t *bits, int n, std::uint8_t *bytes);

// BinarizedRow's row y (PipelineRows.h) as bits: interleaved colour in one
// kernel, other inputs through scratch (width bytes).
void BinarizedBitRow(const CRasterImage &input, int y, bool approximateGray, int level, std::uint8_t *scratch,
                     std::uint64_t *bits);

// Rows hold BitWords(n) words, and the morphology works on all of them.
// The 3x3 erosion of a row of n >= 3 pixels from the rows above and below
// it: bit x set when the nine bits of columns x-1..x+1 are, 0 in the first
// and last column. And the dilation: bit x set when one of them is, the
// columns outside the row counting as 0.
void ErodedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                  std::uint64_t *out);
void DilatedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                   std::uint64_t *out);

}  // namespace kivo::detail
