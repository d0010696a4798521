// The read-ahead reader hands out exactly the rows of the reader it wraps,
// at every height around its block boundaries, stops where that reader
// fails with its reason, and can be dropped before the last row.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kivo/cli/ReadAhead.h"
#include "kivo/codecs/ImageCodecs.h"

namespace {

// A binary PGM of width x height random bytes.
std::string Pgm(int width, int height, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string file = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int i = 0; i < width * height; ++i) file += static_cast<char>(rng() & 0xFF);
  return file;
}

std::unique_ptr<CRowSource> Open(const std::string &file) {
  std::string failure;
  auto source = OpenRowSource(reinterpret_cast<const unsigned char *>(file.data()), file.size(), {}, failure);
  EXPECT_NE(source, nullptr) << failure;
  return source;
}

TEST(ReadAhead, GivesTheRowsOfItsReader) {
  // 20000-byte rows make blocks of 52 rows.
  for (const int height : {1, 51, 52, 53, 104, 105, 300}) {
    const std::string file = Pgm(20000, height, static_cast<std::uint32_t>(height));
    std::unique_ptr<CRowSource> plain = Open(file);
    CReadAhead ahead(Open(file));
    ASSERT_EQ(ahead.Layout().height, height);
    std::vector<unsigned char> expected(20000), row(20000);
    for (int y = 0; y < height; ++y) {
      ASSERT_TRUE(plain->ReadRow(expected.data()));
      ASSERT_TRUE(ahead.ReadRow(row.data())) << ahead.Failure();
      ASSERT_EQ(row, expected) << "row " << y << " of " << height;
    }
    EXPECT_FALSE(ahead.ReadRow(row.data()));
    EXPECT_EQ(ahead.Failure(), "no row after the last");
  }
}

// A PNG cut short: its reader fails after the rows it could inflate.
TEST(ReadAhead, StopsWhereItsReaderFails) {
  if (!ReadsRowByRow(CodecFormat::ePng)) GTEST_SKIP() << "this build decodes a PNG file whole: a cut one fails at once";
  CRasterImage picture(20000, 120, eGray8);
  std::mt19937 rng(7);
  for (int i = 0; i < 20000 * 120; ++i) picture.pixels[i] = static_cast<unsigned char>(rng() & 0xFF);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "kivo-read-ahead-cut.png";
  ASSERT_EQ(WriteImage(picture, path.string()), "");
  std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 5);
  auto count = [](CRowSource &source) {
    std::vector<unsigned char> row(20000);
    int rows = 0;
    while (rows <= 120 && source.ReadRow(row.data())) ++rows;
    return rows;
  };
  std::string failure;
  std::unique_ptr<CRowSource> plain = OpenRowSource(path.string(), {}, failure);
  ASSERT_NE(plain, nullptr) << failure;
  const int plainRows = count(*plain);
  ASSERT_LT(plainRows, 120);
  CReadAhead ahead(OpenRowSource(path.string(), {}, failure));
  EXPECT_EQ(count(ahead), plainRows);
  EXPECT_EQ(ahead.Failure(), plain->Failure());
  std::filesystem::remove(path);
}

TEST(ReadAhead, CanBeDroppedBeforeTheEnd) {
  const std::string file = Pgm(20000, 400, 9);
  for (const int taken : {0, 1, 60}) {
    CReadAhead ahead(Open(file));
    std::vector<unsigned char> row(20000);
    for (int y = 0; y < taken; ++y) ASSERT_TRUE(ahead.ReadRow(row.data()));
  }  // each destructor returns: the decoder thread stops and is joined
}

}  // namespace
