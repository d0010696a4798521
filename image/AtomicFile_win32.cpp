/*
 * Implements the file operations of AtomicFileSystem with the Windows C runtime and Win32 calls.
 * CreateNew reports the runtime's errno, while Move passes GetLastError through ErrnoOf, so
 * callers see errno values from both. Error codes without a case of their own become EIO.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "kivo/image/detail/AtomicFile.h"

namespace kivo::detail {

namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

std::FILE *AtomicFileSystem::CreateNew(const std::string &path, int &error) {
  // _O_EXCL refuses an existing name, so no file is truncated here; _O_BINARY stops the runtime
  // from expanding line feeds in pixel data.
  const int descriptor = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  std::FILE *file = _fdopen(descriptor, "wb");
  if (file == nullptr) {
    error = errno;
    // Without a stream the descriptor is still owned here. Close it before _unlink, because
    // Windows does not delete a file the runtime holds open.
    _close(descriptor);
    _unlink(path.c_str());
  }
  return file;
}

bool AtomicFileSystem::Move(const std::string &from, const std::string &to, bool replace, int &error) {
  if (MoveFileExA(from.c_str(), to.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0)) return true;
  error = ErrnoOf(GetLastError());
  return false;
}

void AtomicFileSystem::Remove(const std::string &path) { _unlink(path.c_str()); }

unsigned long AtomicFileSystem::ProcessId() { return static_cast<unsigned long>(_getpid()); }

std::string AtomicFileSystem::HostName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = sizeof name;
  if (!GetComputerNameA(name, &length)) return {};
  // On success length no longer counts the closing zero.
  return std::string(name, length);
}

}  // namespace kivo::detail
