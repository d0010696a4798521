#pragma once
// The four plug-in slots that the toolkit's operations offer their calls to.
// The benchmark sits beside the plug-in, so the toolkit's loader has filled
// them at start-up; the built-in variants empty them for their duration.

#include "kivo/processing/PluginTable.h"

namespace KivoBench {

inline constexpr PluginSlot kCalledSlots[] = {ePluginErode3x3, ePluginDilate3x3, ePluginThresholdBinarize,
                                              ePluginConvertImage};

inline bool PluginLoaded() {
  for (const PluginSlot slot : kCalledSlots)
    if (pluginTable[slot] == nullptr) return false;
  return true;
}

// While it lives, the operations run the toolkit's own code.
class BuiltInOnly {
 public:
  BuiltInOnly() {
    for (const PluginSlot slot : kCalledSlots) {
      saved_[slot] = pluginTable[slot];
      pluginTable[slot] = nullptr;
    }
  }
  ~BuiltInOnly() {
    for (const PluginSlot slot : kCalledSlots) pluginTable[slot] = saved_[slot];
  }
  BuiltInOnly(const BuiltInOnly &) = delete;
  BuiltInOnly &operator=(const BuiltInOnly &) = delete;

 private:
  PluginEntry saved_[kPluginEntryCount] = {};
};

}  // namespace KivoBench
