#pragma once
// Guards over the plug-in table's slots, for tests and benchmarks that put
// entries of their own in, or run the toolkit's own code while a plug-in is
// loaded. Each guard restores what the slots held when it ends.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kivo/processing/detail/PluginTable.h"

namespace kivotest {

// The slots whose entries the toolkit's operations call.
inline constexpr PluginSlot kCalledSlots[] = {ePluginErode3x3, ePluginDilate3x3, ePluginThresholdBinarize,
                                              ePluginConvertImage};

bool IsCalledSlot(int slot);

// True when every called slot holds an entry.
bool CalledEntriesLoaded();

// Puts entry into a plug-in slot for the lifetime of the object (null: no
// plug-in) and restores what the slot held before.
class ScopedPluginEntry {
 public:
  template <typename Entry>
  ScopedPluginEntry(PluginSlot slot, Entry *entry) : slot_(slot), saved_(kivo::detail::pluginTable[slot]) {
    kivo::detail::pluginTable[slot] = reinterpret_cast<PluginEntry>(entry);
  }
  ScopedPluginEntry(PluginSlot slot, std::nullptr_t) : slot_(slot), saved_(kivo::detail::pluginTable[slot]) {
    kivo::detail::pluginTable[slot] = nullptr;
  }
  ~ScopedPluginEntry() { kivo::detail::pluginTable[slot_] = saved_; }

  ScopedPluginEntry(const ScopedPluginEntry &) = delete;
  ScopedPluginEntry &operator=(const ScopedPluginEntry &) = delete;

 private:
  PluginSlot slot_;
  PluginEntry saved_;
};

// Empties the given slots (by default every called one) for its lifetime, so
// that the operations run the toolkit's own code.
class BuiltInOnly {
 public:
  BuiltInOnly();
  explicit BuiltInOnly(std::initializer_list<PluginSlot> slots);
  ~BuiltInOnly();

  BuiltInOnly(const BuiltInOnly &) = delete;
  BuiltInOnly &operator=(const BuiltInOnly &) = delete;

 private:
  void Empty(PluginSlot slot);

  std::vector<std::pair<PluginSlot, PluginEntry>> saved_;
};

}  // namespace kivotest
