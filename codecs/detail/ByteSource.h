#pragma once
// The bytes of one input file, from a file or from memory, with bounds
// checked at the lowest level: no read runs past the end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kivo::detail {

class CByteSource {
 public:
  // A regular file opened for reading; null with the reason otherwise.
  static std::unique_ptr<CByteSource> OpenFile(const std::string &path, std::string &failure);
  // Bytes that the caller keeps alive as long as the source.
  static std::unique_ptr<CByteSource> OverMemory(const unsigned char *bytes, std::size_t size);

  virtual ~CByteSource() = default;
  // Reads up to count bytes; returns how many were read.
  virtual std::size_t Read(void *buffer, std::size_t count) = 0;
  // Moves to an offset from the start, at most Size().
  virtual bool Seek(std::int64_t offset) = 0;
  virtual std::int64_t Position() const = 0;
  // The length in bytes; -1 for a file too large to be measured here.
  std::int64_t Size() const { return size; }

  bool ReadExactly(void *buffer, std::size_t count) { return Read(buffer, count) == count; }
  bool ReadByte(unsigned char &byte) { return Read(&byte, 1) == 1; }
  // Bytes left after the current position.
  std::int64_t Remaining() const { return size - Position(); }

 protected:
  std::int64_t size = 0;
};

}  // namespace kivo::detail
