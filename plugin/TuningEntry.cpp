#include "kivo/plugin/Bands.h"
#include "kivo/plugin/PluginExport.h"
#include "kivo/plugin/Threading.h"

// Not a name of the plug-in table: a control for programs that measure the
// plug-in (the benchmark), so that one process can compare thread counts.
// Sets the thread limit as KIVO_THREADS would (0 restores the default),
// forgets what slow calls taught the entries before (a new setting is
// measured afresh) and returns the limit now in effect.
extern "C" KIVO_PLUGIN_EXPORT int KIVO_CDECL KivoPerformance_SetThreadLimit(int threads) {
  KivoPlugin::ForgetSlowCalls();
  return KivoPlugin::SetThreadLimit(threads);
}
