// The PNG, TIFF and JPEG fixtures (made by ImageMagick from the two source
// pictures of the test data) read as the source pictures, in every build:
// by libpng, libtiff and libjpeg on Linux, by the Windows Imaging Component
// in the Windows builds. Lossless files give exactly the source's pixels;
// JPEG files at quality 100 (4:4:4, grey) stay within 2 levels of the
// source in both (measured: 1 for grey, 2 for colour, libjpeg and Wine's
// WIC alike).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

struct FixtureCase {
  const char *name;
  const char *fixture;
  const char *source;  // the PGM or PPM it was made from
  int tolerance;
  int page = 0;
  int wicTolerance = -1;        // where WIC decodes; -1: the same
  double wicMeanTolerance = 0;  // the largest mean difference there, when it differs
};
void PrintTo(const FixtureCase &c, std::ostream *out) { *out << c.name; }

const FixtureCase kCases[] = {
    {"PNG grey", "grey17x16.png", "grey17x16.pgm", 2},
    {"PNG grey 16 bit", "grey17x16_16bit.png", "grey17x16.pgm", 2},
    {"PNG RGB", "rgb7x5.png", "rgb7x5.ppm", 2},
    {"PNG interlaced", "rgb7x5_interlaced.png", "rgb7x5.ppm", 2},
    {"PNG palette", "rgb7x5_palette.png", "rgb7x5.ppm", 2},
    {"TIFF RGB LZW", "rgb7x5_lzw.tif", "rgb7x5.ppm", 2},
    {"TIFF grey Deflate", "grey17x16_deflate.tif", "grey17x16.pgm", 2},
    {"TIFF G4", "grey17x16_g4.tif", "grey17x16_threshold.pgm", 0},
    {"TIFF second page", "rgb7x5_two_pages.tif", "rgb7x5.ppm", 0, 1},
    {"JPEG grey", "grey17x16_q100.jpg", "grey17x16.pgm", 2},
    {"JPEG RGB 4:4:4", "rgb7x5_q100.jpg", "rgb7x5.ppm", 2},
    {"JPEG 4:2:0 against libjpeg's decoding", "rgb37x23_420.jpg", "rgb37x23_420_djpeg.ppm", 0, 0, 70, 11.0},
};

class Fixture : public ImageFileTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(Fixture, ReadsAsItsSource) {
  const FixtureCase &c = GetParam();
  CRasterImage image, source;
  ReadOptions options;
  options.page = c.page;
  ImageMetadata metadata;
  ASSERT_EQ(ReadImage(DataPath(c.fixture), image, options, &metadata), "");
  ASSERT_TRUE(source.LoadFromFile(DataPath(c.source).c_str()));
  EXPECT_EQ((Layout{image.width, image.height, image.type, image.bytesPerPixel}),
            (Layout{source.width, source.height, source.type, source.bytesPerPixel}));
  const Bytes mine = PixelBytes(image), expected = PixelBytes(source);
  ASSERT_EQ(mine.size(), expected.size());
  int largest = 0;
  double total = 0;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const int difference = std::abs(mine[i] - expected[i]);
    largest = std::max(largest, difference);
    total += difference;
  }
  const bool wic = DecodedByWic() && c.wicTolerance >= 0;
  EXPECT_LE(largest, wic ? c.wicTolerance : c.tolerance);
  if (wic) {
    EXPECT_LE(total / static_cast<double>(mine.size()), c.wicMeanTolerance);
  }
  if (c.page > 0) {
    EXPECT_EQ(metadata.pageCount, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(TestData, Fixture, ::testing::ValuesIn(kCases), kivotest::CaseName());

}  // namespace

namespace {

// With a memory budget, the pixel limit guards only pictures decoded whole:
// a file read row by row opens beyond it, one decoded whole must fit both.
struct BudgetCase {
  std::string name;
  CodecFormat format;
  const char *fixture;
  std::int64_t maxPixels;
  std::int64_t budget;
  std::string refusal;  // a part of the line; empty: the file opens
};

const BudgetCase kBudgetCases[] = {
    {"PNG rows beyond the pixel limit", CodecFormat::ePng, "rgb7x5.png", 10, 1 << 20, ""},
    {"PNG rows beyond the budget", CodecFormat::ePng, "rgb7x5.png", 1 << 20, 64, "do not fit in the memory budget"},
    {"PNM rows beyond the pixel limit", CodecFormat::ePgm, "grey17x16.pgm", 10, 1 << 20, ""},
    {"TIFF strips beyond the pixel limit", CodecFormat::eTiff, "grey17x16_deflate.tif", 10, 1 << 20, ""},
    {"TIFF G4 beyond the pixel limit", CodecFormat::eTiff, "grey17x16_g4.tif", 10, 1 << 20, ""},
    {"JPEG beyond the pixel limit", CodecFormat::eJpeg, "rgb7x5_q100.jpg", 10, 1 << 20, ""},
    {"PNG rows in a small budget", CodecFormat::ePng, "grey300x200.png", 10, 50000, ""},
    {"interlaced PNG within both", CodecFormat::ePng, "grey300x200_interlaced.png", 60000, 60000, ""},
    {"interlaced PNG beyond the budget", CodecFormat::ePng, "grey300x200_interlaced.png", 60000, 50000,
     "decoded whole before its first"},
    {"interlaced PNG beyond the pixel limit", CodecFormat::ePng, "grey300x200_interlaced.png", 59999, 1 << 20,
     "more than 59999 pixels"},
    {"progressive JPEG within both", CodecFormat::eJpeg, "grey300x200_progressive.jpg", 60000, 1 << 20, ""},
    {"progressive JPEG beyond the budget", CodecFormat::eJpeg, "grey300x200_progressive.jpg", 60000, 50000,
     "decoded whole before"},
};

class ReadingBudget : public ImageFileTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ReadingBudget, GuardsWhatIsHeldNotThePixelCount) {
  const BudgetCase &c = GetParam();
  if (!ReadsRowByRow(c.format))
    GTEST_SKIP() << "this build decodes " << NameOf(c.format) << " whole: the pixel limit guards it";
  ReadOptions options;
  options.maxPixels = c.maxPixels;
  options.memoryBudget = c.budget;
  CRasterImage image;
  const std::string failure = ReadImage(DataPath(c.fixture), image, options);
  if (c.refusal.empty()) {
    EXPECT_EQ(failure, "");
  } else {
    EXPECT_NE(failure.find(c.refusal), std::string::npos) << failure;
  }
}

INSTANTIATE_TEST_SUITE_P(TestData, ReadingBudget, ::testing::ValuesIn(kBudgetCases), kivotest::CaseName());

}  // namespace
