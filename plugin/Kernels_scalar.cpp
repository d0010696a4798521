/*
 * Expands the shared kernel-set macro inside Scalar, where its names resolve first.
 */
#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Scalar {

KIVO_PLUGIN_KERNEL_SET;

}  // namespace KivoPlugin::Scalar
