#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kivo/image/detail/RegularFile.h"

namespace kivo::detail {

std::FILE *OpenRegularFileForReading(const char *fileName) {
  if (fileName == nullptr) return nullptr;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  // The type is asked of the opened file itself, so that nothing can be
  // swapped in between the test and the open.
  const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never block; the flag is cleared all the same, so
  // that the stream behaves as one opened by fopen.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return nullptr;
  }
  std::FILE *file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace kivo::detail
