#include <windows.h>

#include <string>

#include "kivo/processing/detail/PluginLibrary.h"

namespace kivo::detail {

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

// The path with every symbolic link resolved, as the Linux build gets it from
// /proc/self/exe: a program started through a link loads the library beside
// the program itself. The path of the opened file as the system names it
// (under Wine, the real Unix path seen as a Windows one); the path as given
// when the file cannot be opened or named.
std::wstring ResolvedPath(const std::wstring &path) {
  const HANDLE file = CreateFileW(LoadablePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // A result that does not fit gives the size it needs, its zero included.
    if (length == 0 || length > kLongestPath) {
      resolved.clear();
      break;
    }
    if (length < resolved.size()) {
      resolved.resize(length);
      break;
    }
    resolved.resize(length);
  }
  CloseHandle(file);
  return resolved.empty() ? path : resolved;
}

// A full path: the loader then takes that file and searches no directory.
// The file names used here are plain ASCII.
void *OpenInWideDirectory(std::wstring path, const char *fileName) {
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  for (const char *c = fileName; *c != '\0'; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  return LoadLibraryW(LoadablePath(path).c_str());
}

// A UTF-8 path in the system's wide form; empty when it is not valid UTF-8.
std::wstring WidePath(const std::string &path) {
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

}  // namespace

const char *const PluginLibrary::kFileName = "KivoPerformanceLib.dll";

void *PluginLibrary::OpenBesideExecutable(const char *fileName) {
  const std::wstring executable = ResolvedPath(ExecutablePath());
  const std::size_t separator = executable.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return nullptr;
  return OpenInWideDirectory(executable.substr(0, separator + 1), fileName);
}

void *PluginLibrary::OpenInDirectory(const std::string &directory, const char *fileName) {
  const std::wstring wide = WidePath(directory);
  // Only a path from a root (a drive's, a share's or the current drive's):
  // a relative one would be taken from the working directory.
  const auto isSeparator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool rooted =
      (!wide.empty() && isSeparator(wide[0])) || (wide.size() >= 3 && wide[1] == L':' && isSeparator(wide[2]));
  if (!rooted) return nullptr;
  return OpenInWideDirectory(wide, fileName);
}

PluginLibrary::Symbol PluginLibrary::FindSymbol(void *library, const char *name) {
  return reinterpret_cast<Symbol>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PluginLibrary::Close(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace kivo::detail
