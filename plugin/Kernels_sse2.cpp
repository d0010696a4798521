#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Sse2 {

const KernelSet kKernels = {
    Threshold,
    QuarterGreyFromInterleaved,
    WeightedGreyFromInterleaved,
    QuarterGreyFromPlanar,
    WeightedGreyFromPlanar,
    ErodeRow,
    DilateRow,
};

}  // namespace KivoPlugin::Sse2
