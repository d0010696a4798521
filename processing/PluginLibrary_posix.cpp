#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "kivo/processing/detail/PluginLibrary.h"

namespace kivo::detail {

namespace {

// The kernel never reports a longer executable path than this.
constexpr std::size_t kLongestPath = 1 << 16;

// Absolute path of the running executable; empty when it cannot be read.
std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    // readlink truncates silently: a result that fills the buffer may be cut.
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path[0] == '/' ? path : std::string();
    }
    if (path.size() >= kLongestPath) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

const char *const PluginLibrary::kFileName = "libKivoPerformanceLib.so";

void *PluginLibrary::OpenBesideExecutable(const char *fileName) {
  const std::string executable = ExecutablePath();
  const std::size_t slash = executable.rfind('/');
  if (slash == std::string::npos) return nullptr;
  return OpenInDirectory(executable.substr(0, slash + 1), fileName);
}

void *PluginLibrary::OpenInDirectory(const std::string &directory, const char *fileName) {
  // A relative path would be searched for; only a named file is taken.
  if (directory.empty() || directory[0] != '/') return nullptr;
  const std::string path = directory + (directory.back() == '/' ? "" : "/") + fileName;
  // RTLD_NOW: a library with unresolvable references fails here, not later
  // in the middle of an image operation.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

PluginLibrary::Symbol PluginLibrary::FindSymbol(void *library, const char *name) {
  return reinterpret_cast<Symbol>(dlsym(library, name));
}

void PluginLibrary::Close(void *library) { dlclose(library); }

}  // namespace kivo::detail
