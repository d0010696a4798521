#include "bench/PluginSlots.h"

#include <thread>

#include "kivo/processing/PluginLibrary.h"

namespace KivoBench {

namespace {

PluginEntry saved[kPluginEntryCount] = {};
int emptied = 0;  // nesting depth

using SetThreadLimitEntry = int(KIVO_CDECL *)(int threads);

// The plug-in's own control, found through a second handle of the library
// that the toolkit's loader has loaded (the same module; kept open).
SetThreadLimitEntry ThreadControl() {
  static const SetThreadLimitEntry control = [] {
    void *library = PluginLibrary::OpenBesideExecutable(PluginLibrary::kFileName);
    return library == nullptr ? nullptr
                              : reinterpret_cast<SetThreadLimitEntry>(
                                    PluginLibrary::FindSymbol(library, "KivoPerformance_SetThreadLimit"));
  }();
  return control;
}

}  // namespace

void EmptyPluginSlots() {
  if (emptied++ > 0) return;
  for (const PluginSlot slot : kCalledSlots) {
    saved[slot] = pluginTable[slot];
    pluginTable[slot] = nullptr;
  }
}

void RestorePluginSlots() {
  if (--emptied > 0) return;
  for (const PluginSlot slot : kCalledSlots) pluginTable[slot] = saved[slot];
}

int SetPluginThreads(int threads) {
  const SetThreadLimitEntry control = ThreadControl();
  return control == nullptr ? 0 : control(threads);
}

int ManyThreads() {
  const int all = SetPluginThreads(0);
  return all < 8 ? all : 8;
}

}  // namespace KivoBench
