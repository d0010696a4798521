#pragma once
// The table of optional entry points of the performance plug-in. The loader
// fills it before the program's entry function runs; the operations that can
// be taken over read their slot and offer each call to it first.

#include "kivo/processing/detail/PluginContract.h"

namespace kivo::detail {

extern PluginEntry pluginTable[kPluginEntryCount];

template <typename Entry>
Entry PluginEntryAt(PluginSlot slot) {
  return reinterpret_cast<Entry>(pluginTable[slot]);
}

}  // namespace kivo::detail
