#pragma once
// The directories of a TIFF structure (a TIFF file, or the Exif block of a
// JPEG file), read by the layer itself so that every build finds the same
// pages and orientations whichever library decodes the pixels. Every offset
// is checked against the bytes there are, and a chain of directories that
// loops back ends at the first repeat.

#include <cstdint>
#include <vector>

#include "kivo/codecs/detail/ByteSource.h"

namespace kivo::detail {

class CTiffDirectories {
 public:
  // Reads the header at the source's start: classic TIFF or BigTIFF, either
  // byte order.
  explicit CTiffDirectories(CByteSource &bytes);
  // False when the bytes do not start with a TIFF header.
  bool Valid() const { return valid; }
  // The directories of the chain (pages), at most limit.
  int Count(int limit);
  // The value of a SHORT or LONG field that directory index holds once;
  // fallback when the directory or the field is missing or unreadable.
  std::uint32_t Field(int index, std::uint16_t tag, std::uint32_t fallback);

 private:
  bool ReadUnsigned(std::int64_t offset, int size, std::uint64_t &value);
  // The entries of the directory at offset and where the next one starts;
  // false when they cannot be read.
  bool ReadDirectory(std::int64_t offset, std::uint64_t &entries, std::uint64_t &next);
  // The offset of directory index, or 0 when the chain has none.
  std::int64_t DirectoryAt(int index);

  CByteSource &bytes;
  bool valid = false;
  bool littleEndian = true;
  bool big = false;  // BigTIFF: 8-byte offsets and counts
  std::uint64_t first = 0;
};

}  // namespace kivo::detail
