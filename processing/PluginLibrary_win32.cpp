#include <windows.h>

#include <string>

#include "kivo/processing/PluginLibrary.h"

namespace {

// Longest path that Windows hands out, in characters.
constexpr std::size_t kLongestPath = 32768;

// Full path of the running executable; empty when it cannot be found. The
// wide form, so that a directory name outside the ANSI code page survives.
std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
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

// Paths of MAX_PATH characters or more load only in the extended-length form.
std::wstring LoadablePath(const std::wstring &path) {
  if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) return path;
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

}  // namespace

const char *const PluginLibrary::kFileName = "KivoPerformanceLib.dll";

void *PluginLibrary::OpenBesideExecutable(const char *fileName) {
  const std::wstring executable = ExecutablePath();
  const std::size_t separator = executable.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return nullptr;
  // A full path: the loader then takes that file and searches no directory.
  // The file names used here are plain ASCII.
  std::wstring path = executable.substr(0, separator + 1);
  for (const char *c = fileName; *c != '\0'; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return LoadLibraryW(LoadablePath(path).c_str());
}

PluginLibrary::Symbol PluginLibrary::FindSymbol(void *library, const char *name) {
  return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PluginLibrary::Close(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }
