#pragma once
// The four plug-in slots that the toolkit's operations offer their calls to.
// The benchmark sits beside the plug-in, so the toolkit's loader has filled
// them at start-up; the built-in variants empty them for their duration,
// and the plug-in's variants set its thread limit first.

#include "kivo/processing/PluginTable.h"

namespace KivoBench {

inline constexpr PluginSlot kCalledSlots[] = {ePluginErode3x3, ePluginDilate3x3, ePluginThresholdBinarize,
                                              ePluginConvertImage};

inline bool PluginLoaded() {
  for (const PluginSlot slot : kCalledSlots)
    if (pluginTable[slot] == nullptr) return false;
  return true;
}

// Empties the four slots (the operations then run the toolkit's own code)
// until RestorePluginSlots.
void EmptyPluginSlots();
void RestorePluginSlots();

// While it lives, the operations run the toolkit's own code.
class BuiltInOnly {
 public:
  BuiltInOnly() { EmptyPluginSlots(); }
  ~BuiltInOnly() { RestorePluginSlots(); }
  BuiltInOnly(const BuiltInOnly &) = delete;
  BuiltInOnly &operator=(const BuiltInOnly &) = delete;
};

// Sets the loaded plug-in's thread limit (0: its default, KIVO_THREADS or
// the usable processors). Returns the limit in effect, or 0 when the
// plug-in has no such control.
int SetPluginThreads(int threads);

// The thread count of the multi-threaded rows: 8, or all usable processors
// when there are fewer.
int ManyThreads();

}  // namespace KivoBench
