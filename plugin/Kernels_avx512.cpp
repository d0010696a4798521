#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Avx512 {

// The bit rows are a small share of a pass: the AVX2 kernels.
using Avx2::DilateBits;
using Avx2::ErodeBits;
using Avx2::PackBits;
using Avx2::QuarterGreyThresholdBitsFromInterleaved;
using Avx2::UnpackBits;
using Avx2::WeightedGreyThresholdBitsFromInterleaved;

KIVO_PLUGIN_KERNEL_SET;

}  // namespace KivoPlugin::Avx512
