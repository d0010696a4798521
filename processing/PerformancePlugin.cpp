#include "kivo/processing/PerformancePlugin.h"

#include <cstdio>

#include "kivo/processing/PluginLibrary.h"
#include "kivo/processing/PluginTable.h"

PerformancePlugin::PerformancePlugin() { Load(); }

PerformancePlugin::~PerformancePlugin() { Unload(); }

void PerformancePlugin::Load() {
  if (pluginModule != nullptr) return;
  pluginModule = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
  if (pluginModule == nullptr) return;
  for (int slot = 0; slot < kPluginEntryCount; ++slot) {
    pluginTable[slot] = PluginLibrary::FindSymbol(pluginModule, kPluginEntryNames[slot]);
    if (pluginTable[slot] == nullptr) std::printf("couldn't load symbol: '%s'\n", kPluginEntryNames[slot]);
  }
  std::printf("info: loaded Kivo performance library\n");
}

void PerformancePlugin::Unload() {
  if (pluginModule == nullptr) return;
  PluginLibrary::Close(pluginModule);
  pluginModule = nullptr;
}
