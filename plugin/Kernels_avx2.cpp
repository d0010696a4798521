#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Avx2 {

const KernelSet kKernels = {
    Threshold,
    QuarterGreyFromInterleaved,
    WeightedGreyFromInterleaved,
    QuarterGreyFromPlanar,
    WeightedGreyFromPlanar,
    ErodeRow,
    DilateRow,
};

}  // namespace KivoPlugin::Avx2
