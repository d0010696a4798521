/*
 * Expands the shared kernel-set macro inside Avx2, where its names resolve first.
 */
#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Avx2 {

KIVO_PLUGIN_KERNEL_SET;

}  // namespace KivoPlugin::Avx2
