/* A performance library without a single entry of the loader's list; its one
   export stops the Windows linker from exporting every function it sees. */
#include "tests/processing/plugin_loader/TestPluginExport.h"

TEST_PLUGIN_EXPORT int Kivo_UnrelatedFunction(void) { return 1; }
