#pragma once
// How the plug-in's entries are made visible to the program that loads it:
// exported from the DLL on Windows, default visibility in the shared object
// elsewhere (the library is compiled with hidden visibility otherwise).

#include "kivo/processing/detail/PluginContract.h"  // KIVO_CDECL

#if defined(_WIN32)
#define KIVO_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KIVO_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
