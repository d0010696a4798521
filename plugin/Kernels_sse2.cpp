/*
 * Expands the shared kernel-set macro inside Sse2, where its names resolve first.
 */
#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Sse2 {

KIVO_PLUGIN_KERNEL_SET;

}  // namespace KivoPlugin::Sse2
