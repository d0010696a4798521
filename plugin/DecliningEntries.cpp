#include "kivo/plugin/PluginExport.h"

// The other 45 names of the plug-in table. Nothing in the toolkit calls them
// and their argument lists are not fixed, so none of them does any work:
// each declines every call by returning 0 without touching anything. They
// are exported only so that the loader finds every name and prints no
// "couldn't load symbol" line. Each is defined without parameters; under
// cdecl the caller removes whatever arguments it pushed, so a call with any
// argument list returns safely.
#define KIVO_DECLINING_ENTRY(name) \
  extern "C" KIVO_PLUGIN_EXPORT int KIVO_CDECL name() { return 0; }

// The four entries that operations call are defined in files of their own.
#define KIVO_ENTRY_DEFINED_ELSEWHERE(name)

KIVO_PLUGIN_ENTRIES(KIVO_DECLINING_ENTRY, KIVO_ENTRY_DEFINED_ELSEWHERE)
