/*
 * Walks the chain of page directories in a classic TIFF or BigTIFF file straight from its bytes,
 * to count pages, locate one or fetch a single number from it. The constructor settles byte order,
 * variant and first offset; the other methods depend on these and give 0 or the fallback when the
 * header was not accepted. Reads go through ReadUnsigned, which moves the position of the shared
 * byte source.
 */
#include "kivo/codecs/detail/TiffDirectories.h"

#include <unordered_set>

namespace kivo::detail {

namespace {

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

}  // namespace

CTiffDirectories::CTiffDirectories(CByteSource &bytes) : bytes(bytes) {
  unsigned char order[2] = {};
  if (!bytes.Seek(0) || !bytes.ReadExactly(order, 2)) return;
  if (order[0] != order[1] || (order[0] != 'I' && order[0] != 'M')) return;
  // Must be set before the first ReadUnsigned, which orders the bytes by it.
  littleEndian = order[0] == 'I';
  std::uint64_t magic = 0;
  if (!ReadUnsigned(2, 2, magic)) return;
  if (magic == 42) {
    valid = ReadUnsigned(4, 4, first);
  } else if (magic == 43) {
    std::uint64_t offsetSize = 0, zero = 1;
    big = true;
    valid = ReadUnsigned(4, 2, offsetSize) && ReadUnsigned(6, 2, zero) && offsetSize == 8 && zero == 0 &&
            ReadUnsigned(8, 8, first);
  }
}

// size is at most 8, the length of raw. The bound is subtracted from the file size, so a huge
// offset cannot overflow; value is untouched on failure. Little-endian 2A 00 is taken from the
// back: 0, then 42.
bool CTiffDirectories::ReadUnsigned(std::int64_t offset, int size, std::uint64_t &value) {
  unsigned char raw[8] = {};
  if (offset < 0 || offset > bytes.Size() - size || !bytes.Seek(offset) ||
      !bytes.ReadExactly(raw, static_cast<std::size_t>(size))) {
    return false;
  }
  value = 0;
  for (int i = 0; i < size; ++i) {
    const int at = littleEndian ? size - 1 - i : i;
    value = (value << 8) | raw[at];
  }
  return true;
}

bool CTiffDirectories::ReadDirectory(std::int64_t offset, std::uint64_t &entries, std::uint64_t &next) {
  const int countSize = big ? 8 : 2;
  const std::int64_t entrySize = big ? 20 : 12;
  if (!ReadUnsigned(offset, countSize, entries)) return false;
  // The entries must lie inside the file: this also bounds their count.
  const std::int64_t room = bytes.Size() - offset - countSize;
  // In a classic file of 100 bytes with a directory at 8, room is 90, so at most 7 entries pass.
  // The check also keeps the multiplication below from overflowing.
  if (entries > static_cast<std::uint64_t>(room / entrySize)) return false;
  const std::int64_t end = offset + countSize + static_cast<std::int64_t>(entries) * entrySize;
  return ReadUnsigned(end, big ? 8 : 4, next);
}

// Returns 0 for a page that does not exist, which is unambiguous because the header occupies
// offset 0. The set of visited offsets ends a chain that loops back. The directory found is not
// itself read here.
std::int64_t CTiffDirectories::DirectoryAt(int index) {
  if (!valid) return 0;
  std::unordered_set<std::uint64_t> seen;
  std::uint64_t offset = first;
  for (int i = 0;; ++i) {
    if (offset == 0 || offset >= static_cast<std::uint64_t>(bytes.Size()) || !seen.insert(offset).second) return 0;
    if (i == index) return static_cast<std::int64_t>(offset);
    std::uint64_t entries = 0;
    if (!ReadDirectory(static_cast<std::int64_t>(offset), entries, offset)) return 0;
  }
}

// Stops at limit, so a result equal to it can mean more pages follow. A directory that cannot be
// read ends the count without being included.
int CTiffDirectories::Count(int limit) {
  if (!valid) return 0;
  std::unordered_set<std::uint64_t> seen;
  std::uint64_t offset = first;
  int count = 0;
  while (count < limit && offset != 0 && offset < static_cast<std::uint64_t>(bytes.Size()) &&
         seen.insert(offset).second) {
    std::uint64_t entries = 0;
    if (!ReadDirectory(static_cast<std::int64_t>(offset), entries, offset)) break;
    ++count;
  }
  return count;
}

std::uint32_t CTiffDirectories::Field(int index, std::uint16_t tag, std::uint32_t fallback) {
  const std::int64_t directory = DirectoryAt(index);
  std::uint64_t entries = 0, next = 0;
  if (directory == 0 || !ReadDirectory(directory, entries, next)) return fallback;
  const int countSize = big ? 8 : 2;
  const std::int64_t entrySize = big ? 20 : 12;
  for (std::uint64_t e = 0; e < entries; ++e) {
    const std::int64_t entry = directory + countSize + static_cast<std::int64_t>(e) * entrySize;
    std::uint64_t field = 0, type = 0, count = 0;
    if (!ReadUnsigned(entry, 2, field) || !ReadUnsigned(entry + 2, 2, type) ||
        !ReadUnsigned(entry + 4, big ? 8 : 4, count)) {
      return fallback;
    }
    if (field != tag) continue;
    if (count != 1 || (type != kShort && type != kLong)) return fallback;
    // A single value sits at the start of the entry's value field.
    std::uint64_t value = 0;
    // A short must be read as 2 bytes: big-endian 00 07 00 00 is 7, but as 4 bytes it would be
    // 458752.
    if (!ReadUnsigned(entry + (big ? 12 : 8), type == kShort ? 2 : 4, value)) return fallback;
    return static_cast<std::uint32_t>(value);
  }
  return fallback;
}

}  // namespace kivo::detail
