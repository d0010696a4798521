#include "kivo/processing/detail/PluginTable.h"

#include "kivo/processing/detail/PerformancePlugin.h"

namespace kivo::detail {

PluginEntry pluginTable[kPluginEntryCount] = {};

// The one loader. It sits in this file because every operation that can be
// taken over refers to the table here: a loader in a file of its own would be
// left out of programs linked against the static toolkit library.
namespace {
PerformancePlugin performancePlugin;
}

bool LoadPerformancePluginFrom(const std::string &directory) {
  performancePlugin.LoadFrom(directory);
  return performancePlugin.pluginModule != nullptr;
}

}  // namespace kivo::detail
