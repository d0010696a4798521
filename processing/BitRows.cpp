/*
 * Turns image rows into packed rows of bits and back, and erodes or dilates such rows. The work is
 * done by the kernel set that ActiveKernels returns at each call; only a binarization the kernels
 * cannot do directly goes through bytes first.
 */
#include "kivo/processing/detail/BitRows.h"

#include <cstddef>

#include "kivo/plugin/InstructionSet.h"
#include "kivo/processing/detail/PipelineRows.h"

namespace kivo::detail {

void PackedRow(const std::uint8_t *bytes, int n, std::uint64_t *bits) {
  KivoPlugin::ActiveKernels().packBits(bytes, bits, n);
}

void UnpackedRow(const std::uint64_t *bits, int n, std::uint8_t *bytes) {
  KivoPlugin::ActiveKernels().unpackBits(bits, bytes, n);
}

// scratch needs input.width bytes, but is written only on the byte route.
void BinarizedBitRow(const CRasterImage &input, int y, bool approximateGray, int level, std::uint8_t *scratch,
                     std::uint64_t *bits) {
  // The direct kernels read interleaved colour and take the level as one byte, where 256 would
  // wrap to 0.
  if (input.type != eRGB24Interleaved || level == 0 || level == 256) {
    BinarizedRow(input, y, approximateGray, level, scratch);
    PackedRow(scratch, input.width, bits);
    return;
  }
  const KivoPlugin::KernelSet &k = KivoPlugin::ActiveKernels();
  const auto binarize =
      approximateGray ? k.quarterGreyThresholdBitsFromInterleaved : k.weightedGreyThresholdBitsFromInterleaved;
  const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(input.width);
  binarize(input.pixels + 3 * rowStart, bits, input.width, static_cast<std::uint8_t>(level));
}

void ErodedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                  std::uint64_t *out) {
  // The kernel counts 64-bit words, not pixels, hence BitWords(n).
  KivoPlugin::ActiveKernels().erodeBits(above, row, below, out, BitWords(n));
}

void DilatedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                   std::uint64_t *out) {
  KivoPlugin::ActiveKernels().dilateBits(above, row, below, out, BitWords(n));
}

}  // namespace kivo::detail
