#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Scalar {

const KernelSet kKernels = {
    Threshold,
    QuarterGreyFromInterleaved,
    WeightedGreyFromInterleaved,
    QuarterGreyFromPlanar,
    WeightedGreyFromPlanar,
    ErodeRow,
    DilateRow,
};

}  // namespace KivoPlugin::Scalar
