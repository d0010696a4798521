#include <windows.h>

#include "tests/plugin/LibraryState.h"

namespace plugintest {

bool IsLibraryLoaded(const char *fileName) { return GetModuleHandleA(fileName) != nullptr; }

// The system thread pool's threads belong to the process and outlive the
// library, so a count says nothing about it.
int ThreadCount() { return -1; }

}  // namespace plugintest
