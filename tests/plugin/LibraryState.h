#pragma once
// What the operating system says about this process: whether a library of
// the given file name is loaded, and how many threads the process has.

namespace plugintest {

bool IsLibraryLoaded(const char *fileName);

// The process's threads; -1 where the count is not available.
int ThreadCount();

}  // namespace plugintest
