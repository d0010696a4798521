#include "bench/PluginControl.h"

#include <memory>

#include "kivo/processing/detail/PluginLibrary.h"
#include "kivo/processing/detail/PluginTable.h"
#include "tests/support/PluginSlots.h"

using namespace kivo::detail;

namespace KivoBench {

namespace {

std::unique_ptr<kivotest::BuiltInOnly> builtInOnly;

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

void EmptyPluginSlots() { builtInOnly = std::make_unique<kivotest::BuiltInOnly>(); }

void RestorePluginSlots() { builtInOnly.reset(); }

int SetPluginThreads(int threads) {
  const SetThreadLimitEntry control = ThreadControl();
  return control == nullptr ? 0 : control(threads);
}

int ManyThreads() {
  const int all = SetPluginThreads(0);
  return all < 8 ? all : 8;
}

}  // namespace KivoBench
