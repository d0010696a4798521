#include "kivo/processing/detail/BitRows.h"

#include "kivo/plugin/InstructionSet.h"

namespace kivo::detail {

void PackedRow(const std::uint8_t *bytes, int n, std::uint64_t *bits) {
  KivoPlugin::ActiveKernels().packBits(bytes, bits, n);
}

void UnpackedRow(const std::uint64_t *bits, int n, std::uint8_t *bytes) {
  KivoPlugin::ActiveKernels().unpackBits(bits, bytes, n);
}

void ErodedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                  std::uint64_t *out) {
  KivoPlugin::ActiveKernels().erodeBits(above, row, below, out, BitWords(n));
}

void DilatedBitRow(const std::uint64_t *above, const std::uint64_t *row, const std::uint64_t *below, int n,
                   std::uint64_t *out) {
  KivoPlugin::ActiveKernels().dilateBits(above, row, below, out, BitWords(n));
}

}  // namespace kivo::detail
