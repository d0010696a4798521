#include "kivo/plugin/CpuFeatures.h"

namespace KivoPlugin {

// Processors without x86 vector units run the scalar kernels only.
CpuFeatures DetectCpuFeatures() { return {}; }

}  // namespace KivoPlugin
