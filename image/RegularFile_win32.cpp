#include <windows.h>

#include <io.h>

#include "kivo/image/detail/RegularFile.h"

namespace kivo::detail {

std::FILE *OpenRegularFileForReading(const char *fileName) {
  if (fileName == nullptr) return nullptr;
  std::FILE *file = std::fopen(fileName, "rb");
  if (file == nullptr) return nullptr;
  // Opening a pipe, the console or another device does not block; reading
  // from one might. Only a file on disk is kept.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace kivo::detail
