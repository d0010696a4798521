#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Avx512 {

KIVO_PLUGIN_KERNEL_SET;

}  // namespace KivoPlugin::Avx512
