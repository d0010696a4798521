/*
 * Saves and clears slots of the one plug-in table when a BuiltInOnly object is made, and writes
 * the saved entries back when it is destroyed.
 */
#include "tests/support/PluginSlots.h"

#include <algorithm>
#include <iterator>

namespace kivotest {

bool IsCalledSlot(int slot) {
  return std::find(std::begin(kCalledSlots), std::end(kCalledSlots), slot) != std::end(kCalledSlots);
}

bool CalledEntriesLoaded() {
  return std::all_of(std::begin(kCalledSlots), std::end(kCalledSlots),
                     [](PluginSlot slot) { return kivo::detail::pluginTable[slot] != nullptr; });
}

BuiltInOnly::BuiltInOnly() {
  for (const PluginSlot slot : kCalledSlots) Empty(slot);
}

BuiltInOnly::BuiltInOnly(std::initializer_list<PluginSlot> slots) {
  for (const PluginSlot slot : slots) Empty(slot);
}

void BuiltInOnly::Empty(PluginSlot slot) {
  // The entry is saved before the slot is cleared; otherwise the destructor would have only null
  // to put back.
  saved_.emplace_back(slot, kivo::detail::pluginTable[slot]);
  kivo::detail::pluginTable[slot] = nullptr;
}

BuiltInOnly::~BuiltInOnly() {
  for (const auto &[slot, entry] : saved_) kivo::detail::pluginTable[slot] = entry;
}

}  // namespace kivotest
