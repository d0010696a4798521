/*
 * Moves byte strings between memory and files for the reader tests. A file that cannot be opened
 * records a test failure, and the helpers go on with a path or an empty result, so the caller's
 * own assertions still run.
 */
#include "tests/image/ImageFileTestSupport.h"

#include <cstdio>

std::string ImageFileTest::WriteFile(const std::string &name, const Bytes &bytes) const {
  const std::string path = PathOf(name);
  std::FILE *file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return path;
  // An empty vector may hand out a null pointer; fopen alone already leaves an empty file.
  if (!bytes.empty()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  }
  std::fclose(file);
  return path;
}

std::string ImageFileTest::WriteFile(const std::string &name, std::string_view bytes) const {
  return WriteFile(name, Bytes(bytes.begin(), bytes.end()));
}

std::string DataPath(const char *name) { return std::string(KIVO_TEST_DATA_DIR) + "/" + name; }

Bytes ReadWholeFile(const std::string &path) {
  Bytes bytes;
  std::FILE *file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return bytes;
  unsigned char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return bytes;
}

Bytes TrailingBytes(const std::string &path, std::size_t count) {
  const Bytes whole = ReadWholeFile(path);
  // Too short a file comes back whole, which keeps the iterator below in range and makes a
  // comparison with count bytes fail.
  if (whole.size() < count) return whole;
  return Bytes(whole.end() - static_cast<std::ptrdiff_t>(count), whole.end());
}

Layout LayoutOf(const CRasterImage &image) { return {image.width, image.height, image.type, image.bytesPerPixel}; }

std::ostream &operator<<(std::ostream &out, const Layout &layout) {
  return out << layout.width << "x" << layout.height << " type " << layout.type << " bytesPerPixel "
             << layout.bytesPerPixel;
}
