#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kivo/image/RasterImage.h"
#include "tests/image/BitmapEncoder.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

const std::string kGreyPnm = "P5\n2 1\n255\nab";
const std::string kColourPnm = "P6\n1 1\n255\nrgb";

Bytes ValidBitmap() { return EncodeBitmap(MakeTestPicture(3, 2, false), {24}); }

// Which reader a name reaches shows in what it makes of the file's content.
struct NameCase {
  const char *name;
  const char *fileName;
  enum { kBitmap, kGreyPnm, kColourPnm } content;
  bool loads;
  Layout layout;
};
void PrintTo(const NameCase &c, std::ostream *out) { *out << c.name; }

class LoadFromFileName : public ImageFileTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LoadFromFileName, PicksTheReaderByTheLastFourCharacters) {
  const NameCase &c = GetParam();
  std::string path;
  switch (c.content) {
    case NameCase::kBitmap:
      path = WriteFile(c.fileName, ValidBitmap());
      break;
    case NameCase::kGreyPnm:
      path = WriteFile(c.fileName, kGreyPnm);
      break;
    case NameCase::kColourPnm:
      path = WriteFile(c.fileName, kColourPnm);
      break;
  }
  CRasterImage image;
  MakeOld(image);
  EXPECT_EQ(image.LoadFromFile(path.c_str()), c.loads);
  EXPECT_EQ(LayoutOf(image), c.layout);
  EXPECT_EQ(image.pixels != nullptr, c.loads);
}

constexpr Layout kRgb3x2{3, 2, eRGB24Interleaved, 3};
constexpr Layout kGrey2x1{2, 1, eGray8, 1};
constexpr Layout kRgb1x1{1, 1, eRGB24Interleaved, 3};

const NameCase kNameCases[] = {
    {"LowerBmp", "img.bmp", NameCase::kBitmap, true, kRgb3x2},
    {"UpperBmp", "IMG.BMP", NameCase::kBitmap, true, kRgb3x2},
    {"DoubleBmp", "img.bmp.bmp", NameCase::kBitmap, true, kRgb3x2},
    {"LowerPgm", "img.pgm", NameCase::kGreyPnm, true, kGrey2x1},
    {"UpperPgm", "img.PGM", NameCase::kGreyPnm, true, kGrey2x1},
    {"LowerPpm", "img.ppm", NameCase::kColourPnm, true, kRgb1x1},
    {"UpperPpm", "img.PPM", NameCase::kColourPnm, true, kRgb1x1},
    // The magic decides between grey and colour, not the extension.
    {"PgmHoldingColour", "img.pgm", NameCase::kColourPnm, true, kRgb1x1},
    {"PpmHoldingGrey", "img.ppm", NameCase::kGreyPnm, true, kGrey2x1},
    // A recognised extension on the wrong content: that reader runs and fails.
    {"BmpHoldingPnm", "img.bmp", NameCase::kGreyPnm, false, kOldLayout},
    {"PgmHoldingBitmap", "img.pgm", NameCase::kBitmap, false, kOldLayout},
};
INSTANTIATE_TEST_SUITE_P(Names, LoadFromFileName, ::testing::ValuesIn(kNameCases), CaseName());

// Names that match none of the six extensions leave the record as it was,
// buffer and all, even when the file holds a valid image.
class LoadFromFileUnknown : public ImageFileTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(LoadFromFileUnknown, LeavesTheRecordUntouched) {
  const std::string name = GetParam();
  const std::string path = name.empty() ? std::string() : WriteFile(name, ValidBitmap());
  CRasterImage image;
  MakeOld(image);
  std::memset(image.pixels, 0x5A, 9 * 7 * 3 + 1);
  unsigned char *const buffer = image.pixels;
  // Bare names are tried as they are: no reader may run on them either.
  for (const std::string &attempt : {path, name}) {
    EXPECT_FALSE(image.LoadFromFile(attempt.c_str())) << attempt;
    EXPECT_EQ(image.pixels, buffer);
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_EQ(LayoutOf(image), kOldLayout);
  }
  for (int i = 0; i < 9 * 7 * 3 + 1; ++i) ASSERT_EQ(image.pixels[i], 0x5A) << i;
}

INSTANTIATE_TEST_SUITE_P(Names, LoadFromFileUnknown,
                         ::testing::Values("img.Bmp", "img.pnm", "bmp", "img.bmpx", "img.bm", "img_bmp", "img.jpg", ""),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                           std::string name = *info.param == '\0' ? "Empty" : info.param;
                           for (char &c : name) {
                             if (c == '.') c = '_';
                           }
                           return name;
                         });

// No name at all is refused like a name without an extension; the two
// readers refuse it too, having released the old buffer as every load does.
TEST(LoadFromNoName, NullIsRefused) {
  CRasterImage image;
  MakeOld(image);
  unsigned char *const buffer = image.pixels;
  EXPECT_FALSE(image.LoadFromFile(nullptr));
  EXPECT_EQ(image.pixels, buffer);
  EXPECT_EQ(LayoutOf(image), kOldLayout);
  EXPECT_FALSE(image.LoadBitmap(nullptr));
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(LayoutOf(image), kOldLayout);
  EXPECT_FALSE(image.LoadPnm(nullptr));
  EXPECT_EQ(image.pixels, nullptr);
}

}  // namespace
