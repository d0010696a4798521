#include "kivo/image/detail/FileBytes.h"

#include "kivo/image/detail/RegularFile.h"

namespace kivo::detail {

CFileBytes::CFileBytes(const char *fileName) : file(OpenRegularFileForReading(fileName)), size(0), position(0) {
  if (file == nullptr) return;
  // ftell fails for files that it cannot describe in a long (over 2 GiB on
  // 32-bit Windows) and for streams without a length; such files hold no
  // image that fits the data model.
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end > 0) size = end;
  }
  if (std::fseek(file, 0, SEEK_SET) != 0) size = 0;
}

CFileBytes::~CFileBytes() {
  if (file != nullptr) std::fclose(file);
}

bool CFileBytes::Holds(std::int64_t count) const { return count > 0 && count <= size - position; }

bool CFileBytes::ReadByte(unsigned char &byte) {
  if (!Holds(1)) return false;
  const int value = std::fgetc(file);
  if (value == EOF) {
    position = size;
    return false;
  }
  byte = static_cast<unsigned char>(value);
  ++position;
  return true;
}

bool CFileBytes::ReadBlock(unsigned char *buffer, std::int64_t count) {
  if (!Holds(count)) return false;
  const std::size_t wanted = static_cast<std::size_t>(count);
  const std::size_t got = std::fread(buffer, 1, wanted, file);
  position += static_cast<std::int64_t>(got);
  return got == wanted;
}

bool CFileBytes::SeekTo(std::int64_t offset) {
  if (file == nullptr || offset < 0 || offset > size) return false;
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
  position = offset;
  return true;
}

}  // namespace kivo::detail
