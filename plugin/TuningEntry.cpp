#include "kivo/plugin/PluginExport.h"
#include "kivo/plugin/Threading.h"

// Not a name of the plug-in table: a control for programs that measure the
// plug-in (the benchmark), so that one process can compare thread counts.
// Sets the thread limit as KIVO_THREADS would (0 restores the default) and
// returns the limit now in effect.
extern "C" KIVO_PLUGIN_EXPORT int KIVO_CDECL KivoPerformance_SetThreadLimit(int threads) {
  return KivoPlugin::SetThreadLimit(threads);
}
