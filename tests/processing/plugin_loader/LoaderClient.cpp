// A program linked against the toolkit, run beside a test library. It tells
// which slots of the plug-in table were filled and whether each holds the
// export of its own name (the all-entries library returns the slot number).

#include <cstdio>

#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

namespace {

// Constructed before, so destroyed after, the toolkit's static objects: its
// line comes after the library's unload line only if the loader freed the
// library while static objects were destroyed.
struct ExitNotice {
  ~ExitNotice() { std::printf("client: static objects destroyed\n"); }
};
__attribute__((init_priority(101))) ExitNotice exitNotice;

}  // namespace

int main() {
  std::printf("client: main\n");
  int found = 0;
  int inOwnSlot = 0;
  for (int slot = 0; slot < kPluginEntryCount; ++slot) {
    if (pluginTable[slot] == nullptr) continue;
    ++found;
    const auto entry = reinterpret_cast<int(KIVO_CDECL *)()>(pluginTable[slot]);
    if (entry() == slot) ++inOwnSlot;
  }
  std::printf("client: %d entries found, %d in their own slot\n", found, inOwnSlot);
  return 0;
}
