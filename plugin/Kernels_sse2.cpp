#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Sse2 {

const KernelSet kKernels = {
    "sse2",
    Threshold,
    QuarterGreyFromInterleaved,
    WeightedGreyFromInterleaved,
    QuarterGreyFromPlanar,
    WeightedGreyFromPlanar,
    ErodeRow,
    DilateRow,
};

}  // namespace KivoPlugin::Sse2
