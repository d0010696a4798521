/*
 * Gives the image readers one way to read and seek, whether the bytes come from a file or from
 * memory. Both sources track their own position, cut each read to what remains and refuse seeks
 * outside 0 to size. OpenFile picks the file source, or explains in words why the path could not
 * be opened.
 */
#include "kivo/codecs/detail/ByteSource.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kivo/image/detail/RegularFile.h"

namespace kivo::detail {

namespace {

class CFileSource : public CByteSource {
 public:
  // ftell cannot describe files beyond a long (2 GiB on Windows): their
  // size is -1 and nothing is read from them.
  explicit CFileSource(std::FILE *file) : file(file) {
    const long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    size = end >= 0 ? end : -1;
    if (std::fseek(file, 0, SEEK_SET) != 0) size = -1;
  }
  // The source owns the file handle from construction on.
  ~CFileSource() override { std::fclose(file); }

  std::size_t Read(void *buffer, std::size_t count) override {
    const std::int64_t left = Remaining();
    if (left <= 0) return 0;
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(left)) count = static_cast<std::size_t>(left);
    const std::size_t got = std::fread(buffer, 1, count, file);
    // Advances by what was really read, so the position stays right after a short read.
    position += static_cast<std::int64_t>(got);
    return got;
  }
  bool Seek(std::int64_t offset) override {
    // Seeking to the very end is allowed. With a size of -1 every offset is refused.
    if (offset < 0 || offset > size || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    position = offset;
    return true;
  }
  std::int64_t Position() const override { return position; }

 private:
  std::FILE *file;
  std::int64_t position = 0;
};

class CMemorySource : public CByteSource {
 public:
  // The block is borrowed, not copied: the caller keeps it alive as long as the source is in use.
  CMemorySource(const unsigned char *bytes, std::size_t length) : bytes(bytes) {
    size = static_cast<std::int64_t>(length);
  }
  std::size_t Read(void *buffer, std::size_t count) override {
    const std::int64_t left = Remaining();
    if (left <= 0 || count == 0) return 0;
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(left)) count = static_cast<std::size_t>(left);
    std::memcpy(buffer, bytes + position, count);
    position += static_cast<std::int64_t>(count);
    return count;
  }
  bool Seek(std::int64_t offset) override {
    if (offset < 0 || offset > size) return false;
    position = offset;
    return true;
  }
  std::int64_t Position() const override { return position; }

 private:
  const unsigned char *bytes;
  std::int64_t position = 0;
};

}  // namespace

std::unique_ptr<CByteSource> CByteSource::OpenFile(const std::string &path, std::string &failure) {
  std::FILE *file = OpenRegularFileForReading(path.c_str());
  if (file != nullptr) return std::make_unique<CFileSource>(file);
  // Saved at once, because the file system queries below may change errno.
  const int error = errno;
  std::error_code status;
  if (std::filesystem::is_directory(path, status)) {
    failure = "is a folder";
  } else if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status)) {
    failure = "not a regular file";
  } else {
    // If the opener left no error code, the message is that of a missing file.
    failure = std::strerror(error != 0 ? error : ENOENT);
  }
  return nullptr;
}

std::unique_ptr<CByteSource> CByteSource::OverMemory(const unsigned char *bytes, std::size_t size) {
  return std::make_unique<CMemorySource>(bytes, size);
}

}  // namespace kivo::detail
