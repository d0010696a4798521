#include <windows.h>

#include <string>

#include "processing/PluginLibrary.h"

namespace {

// Longest path that Windows hands out, in characters.
constexpr std::size_t kLongestPath = 32768;

// Full path of the running executable; empty when it cannot be found.
std::string ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A result that fills the buffer has been cut short.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= kLongestPath) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

const char *const PluginLibrary::kFileName = "KivoPerformanceLib.dll";

void *PluginLibrary::OpenBesideExecutable(const char *fileName) {
  const std::string executable = ExecutablePath();
  const std::size_t separator = executable.find_last_of("\\/");
  if (separator == std::string::npos) return nullptr;
  // A full path: LoadLibraryA then loads that file and no other.
  const std::string path = executable.substr(0, separator + 1) + fileName;
  return LoadLibraryA(path.c_str());
}

PluginLibrary::Symbol PluginLibrary::FindSymbol(void *library, const char *name) {
  return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PluginLibrary::Close(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }
