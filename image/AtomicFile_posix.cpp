#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kivo/image/detail/AtomicFile.h"

namespace kivo::detail {

std::FILE *AtomicFileSystem::CreateNew(const std::string &path, int &error) {
  // 0666 and the process's umask, as for any file a program creates: the
  // finished file keeps these permissions.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  std::FILE *file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    error = errno;
    close(descriptor);
    unlink(path.c_str());
  }
  return file;
}

bool AtomicFileSystem::Move(const std::string &from, const std::string &to, bool replace, int &error) {
  if (replace) {
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
  }
  // A hard link fails when the name exists, so no existing file can be
  // replaced even by a writer that races this one.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  error = errno;
  if (error == EEXIST) return false;
  // File systems without hard links: check, then move.
  struct stat existing;
  if (lstat(to.c_str(), &existing) == 0) {
    error = EEXIST;
    return false;
  }
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  error = errno;
  return false;
}

void AtomicFileSystem::Remove(const std::string &path) { unlink(path.c_str()); }

unsigned long AtomicFileSystem::ProcessId() { return static_cast<unsigned long>(getpid()); }

std::string AtomicFileSystem::HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace kivo::detail
