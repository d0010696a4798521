#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Scalar {

// The toolkit's expression: greater than or equal, as unsigned bytes.
void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold) {
  for (int i = 0; i < count; ++i) output[i] = input[i] >= threshold ? 255 : 0;
}

}  // namespace KivoPlugin::Scalar
