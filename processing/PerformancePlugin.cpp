/*
 * Opens an optional library, copies its entry addresses into the shared plug-in table and closes
 * it on destruction; the handle doubles as the loaded flag, so a further load does nothing until
 * Unload.
 */
#include "kivo/processing/detail/PerformancePlugin.h"

#include "kivo/image/detail/MessageSink.h"
#include "kivo/processing/detail/PluginLibrary.h"
#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

PerformancePlugin::PerformancePlugin() { Load(); }

PerformancePlugin::~PerformancePlugin() { Unload(); }

void PerformancePlugin::Load() {
  if (pluginModule != nullptr) return;
  pluginModule = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
  if (pluginModule != nullptr) FillTable();
}

void PerformancePlugin::LoadFrom(const std::string &directory) {
  if (pluginModule != nullptr) return;
  pluginModule = PluginLibrary::OpenInDirectory(directory, PluginLibrary::kFileName);
  if (pluginModule != nullptr) FillTable();
}

void PerformancePlugin::FillTable() {
  for (int slot = 0; slot < kPluginEntryCount; ++slot) {
    // A missing entry puts null in its slot, replacing any address from an earlier load, and the
    // loop carries on.
    pluginTable[slot] = PluginLibrary::FindSymbol(pluginModule, kPluginEntryNames[slot]);
    if (pluginTable[slot] == nullptr) PrintMessage("couldn't load symbol: '%s'", kPluginEntryNames[slot]);
  }
  PrintMessage("info: loaded Kivo performance library");
}

void PerformancePlugin::Unload() {
  if (pluginModule == nullptr) return;
  PluginLibrary::Close(pluginModule);
  // With the handle cleared, a second Unload does nothing and a new load can run.
  pluginModule = nullptr;
}
