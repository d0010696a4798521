#pragma once
// A file opened for binary reading and closed when this object dies. Every
// read is checked against the bytes the file still holds, so a reader can
// neither run past the end of a short file nor trust a size the file does not
// back. Only regular files are opened (kivo/image/detail/RegularFile.h).

#include <cstdint>
#include <cstdio>

namespace kivo::detail {

class CFileBytes {
 public:
  explicit CFileBytes(const char *fileName);
  ~CFileBytes();

  CFileBytes(const CFileBytes &) = delete;
  CFileBytes &operator=(const CFileBytes &) = delete;

  bool IsOpen() const { return file != nullptr; }
  // Length of the file, measured when it was opened; 0 when it cannot be
  // measured, so that nothing can be read from such a file.
  std::int64_t Size() const { return size; }
  std::int64_t Position() const { return position; }

  // True when count is positive and the file holds that many more bytes.
  // A block of zero bytes counts as one that is not there.
  bool Holds(std::int64_t count) const;
  // Reads the next byte; false at the end of the file.
  bool ReadByte(unsigned char &byte);
  // Reads exactly count bytes in one block; false when the file holds fewer.
  bool ReadBlock(unsigned char *buffer, std::int64_t count);
  // Moves to an offset from the start, which must lie inside the file.
  bool SeekTo(std::int64_t offset);

 private:
  std::FILE *file;
  std::int64_t size;
  std::int64_t position;
};

}  // namespace kivo::detail
