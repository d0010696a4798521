#include "tests/image/ImageFileTestSupport.h"

#include <chrono>
#include <cstdio>
#include <random>

void ImageFileTest::SetUp() {
  // Several builds may run their tests at the same time: the folder name
  // carries the test's name and a random part.
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::random_device device;
  std::mt19937_64 random(device() ^ static_cast<std::uint64_t>(
                                        std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string name = std::string("kivo-") + info->test_suite_name() + "-" + info->name();
  for (char &c : name) {
    if (c == '/') c = '-';
  }
  std::error_code error;
  do {
    folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random() % 1000000000));
  } while (!std::filesystem::create_directory(folder, error) && !error);
  ASSERT_FALSE(error) << error.message();
}

void ImageFileTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::string ImageFileTest::WriteFile(const std::string &name, const Bytes &bytes) const {
  const std::string path = (folder / name).string();
  std::FILE *file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  if (file == nullptr) return path;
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
  if (whole.size() < count) return whole;
  return Bytes(whole.end() - static_cast<std::ptrdiff_t>(count), whole.end());
}

Bytes PixelBytes(const CRasterImage &image) {
  if (image.pixels == nullptr) return {};
  const std::size_t count = static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height;
  return Bytes(image.pixels, image.pixels + count);
}

Layout LayoutOf(const CRasterImage &image) {
  return {image.width, image.height, image.type, image.bytesPerPixel};
}

std::ostream &operator<<(std::ostream &out, const Layout &layout) {
  return out << layout.width << "x" << layout.height << " type " << layout.type << " bytesPerPixel "
             << layout.bytesPerPixel;
}
