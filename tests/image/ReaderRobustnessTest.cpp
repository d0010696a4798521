// Malformed files made from valid ones: every truncation, and every header
// byte replaced. Under the address sanitizer these also show that no reader
// touches memory outside its buffers.
#include <gtest/gtest.h>

#include <string>

#include "kivo/image/RasterImage.h"
#include "tests/image/AllocationRecorder.h"
#include "tests/image/BitmapEncoder.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

struct SeedCase {
  const char *name;
  const char *fixture;  // file in the test data folder, or null for a made one
  // Used only when fixture is null; rows with a fixture leave it empty.
  BitmapLayout layout;
};
void PrintTo(const SeedCase &c, std::ostream *out) { *out << c.name; }

Bytes SeedBytes(const SeedCase &c) {
  if (c.fixture != nullptr) return ReadWholeFile(DataPath(c.fixture));
  return EncodeBitmap(MakeTestPicture(5, 3, c.layout.bitsPerPixel == 8), c.layout);
}

bool Load(CRasterImage &image, const std::string &path, const SeedCase &c) {
  const std::string name = c.fixture != nullptr ? c.fixture : "made.bmp";
  // The reader is chosen by the seed and not by the path, because the files under test are called
  // "cut" and "damaged" and have no ending to go by.
  return name.ends_with(".bmp") ? image.LoadBitmap(path.c_str()) : image.LoadPnm(path.c_str());
}

class ReaderSeed : public ImageFileTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(ReaderSeed, EveryTruncationFailsWithoutABuffer) {
  const Bytes seed = SeedBytes(GetParam());
  const std::string path = (folder / "cut").string();
  CRasterImage image;
  // The whole seed has to load first, or the failures below would prove nothing. It also leaves a
  // buffer in the record, which the first failing load must release.
  ASSERT_TRUE(Load(image, WriteFile("cut", seed), GetParam()));
  const Bytes whole = PixelBytes(image);
  // Runs from the empty file to one byte short of the seed, so a seed must end with a byte its
  // reader needs: with spare bytes at the end, a cut file would still load.
  for (std::size_t length = 0; length < seed.size(); ++length) {
    WriteFile("cut", Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
    // A new recorder for each length, started after the file is written, sees only this load.
    CArrayAllocationRecorder allocations;
    ASSERT_FALSE(Load(image, path, GetParam())) << "length " << length;
    ASSERT_EQ(image.pixels, nullptr) << "length " << length;
    ASSERT_EQ(allocations.Count(), 0) << "length " << length;
  }
  // After all the failures the same record must still load the full file and give the same pixels.
  WriteFile("cut", seed);
  ASSERT_TRUE(Load(image, path, GetParam()));
  EXPECT_EQ(PixelBytes(image), whole);
}

TEST_P(ReaderSeed, DamagedHeaderBytesNeverOverreach) {
  const Bytes seed = SeedBytes(GetParam());
  const std::size_t headerBytes = std::min<std::size_t>(seed.size(), 64);
  CRasterImage image;
  for (std::size_t at = 0; at < headerBytes; ++at) {
    // In a PNM header 0x0A, 0x20, 0x23 and 0x39 read as line feed, space, # and 9; the others
    // include the extremes of signed and unsigned bytes.
    for (const unsigned char value : {0x00, 0x01, 0x0A, 0x20, 0x23, 0x39, 0x7F, 0x80, 0xFF}) {
      Bytes damaged = seed;
      damaged[at] = value;
      const std::string path = WriteFile("damaged", damaged);
      CArrayAllocationRecorder allocations;
      const bool loaded = Load(image, path, GetParam());
      // Some damage is harmless, such as a changed letter inside a comment, so a load may succeed.
      // What must hold is that the result and the presence of a buffer agree.
      ASSERT_EQ(image.pixels != nullptr, loaded) << "byte " << at << " = " << int{value};
      if (!loaded) {
        ASSERT_EQ(allocations.Count(), 0) << "byte " << at << " = " << int{value};
        continue;
      }
      // What was read came from the file: the picture is no larger than it.
      const long long pictureBytes = 1LL * image.bytesPerPixel * image.width * image.height;
      // The product starts from 1LL and so is formed in long long, where sizes from a damaged
      // header do not overflow int. A load that reports success with an empty or negative size
      // fails here.
      ASSERT_GT(pictureBytes, 0);
      ASSERT_LE(pictureBytes, static_cast<long long>(damaged.size())) << "byte " << at << " = " << int{value};
    }
  }
}

// The truncation test writes and loads a file for each byte of a seed, so a large seed makes it
// slow. A fixture whose name does not end in ".bmp" goes to LoadPnm.
const SeedCase kSeeds[] = {
    {"Rgb24Classic", "rgb7x5_bmp3.bmp", {}},         {"Rgb24V5Header", "rgb7x5_v5.bmp", {}},
    {"Grey8V5Header", "grey17x16_v5.bmp", {}},       {"Rgb32TopDown", nullptr, {32, true}},
    {"Grey8ShortTable", nullptr, {8, false, 3}},     {"PpmWithComments", "rgb7x5_comments.ppm", {}},
    {"PgmWithComment", "grey17x16_comment.pgm", {}},
};
INSTANTIATE_TEST_SUITE_P(Seeds, ReaderSeed, ::testing::ValuesIn(kSeeds), CaseName());

}  // namespace
