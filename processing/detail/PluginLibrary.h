#pragma once
// Opening a shared library that sits beside the program's own executable, or
// in a folder the caller names by its full path, looking up its exports and
// closing it again. Only that one directory is tried: never the working
// directory nor a search path, so a library of the same name planted there is
// never run.

#include <string>

namespace kivo::detail {

namespace PluginLibrary {

// The performance library's file name on this platform.
extern const char *const kFileName;

// Any exported function, before it is cast to its real type.
using Symbol = void (*)();

// Opens the library fileName from the directory of the running executable.
// Null when the file is not there or cannot be loaded, and when the
// executable's own path cannot be found.
void *OpenBesideExecutable(const char *fileName);

// Opens the library fileName from directory, a path from a root (UTF-8 on
// Windows, where a drive, a share or the current drive's root); null for a
// relative directory and when the file is not there or cannot be loaded.
void *OpenInDirectory(const std::string &directory, const char *fileName);

// The address of the export name of library, or null when it has none.
Symbol FindSymbol(void *library, const char *name);

// Releases a library opened by OpenBesideExecutable.
void Close(void *library);

}  // namespace PluginLibrary

}  // namespace kivo::detail
