#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Avx512 {

const KernelSet kKernels = {
    Threshold,
    QuarterGreyFromInterleaved,
    WeightedGreyFromInterleaved,
    QuarterGreyFromPlanar,
    WeightedGreyFromPlanar,
    ErodeRow,
    DilateRow,
};

}  // namespace KivoPlugin::Avx512
