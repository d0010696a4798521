// Every writer's files read back by the codecs' own readers with the same
// size and pixels, for widths 1 to 17 (every bit position of a packed row)
// and a few large pictures; the resolution travels with them.

#include <gtest/gtest.h>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

struct RoundTripCase {
  const char *name;
  Picture picture;
  const char *ending;
  WriteOptions options;
  bool readsAsColour;
  bool keepsResolution;
};
void PrintTo(const RoundTripCase &c, std::ostream *out) { *out << c.name; }

WriteOptions Bits(int bits, TiffCompression compression = TiffCompression::eDefault) {
  WriteOptions options;
  options.bits = bits;
  options.tiffCompression = compression;
  return options;
}

const RoundTripCase kCases[] = {
    {"pgm grey", Picture::eGrey, ".pgm", {}, false, false},
    {"pgm binary", Picture::eBinary, ".pgm", {}, false, false},
    {"ppm colour", Picture::eColour, ".ppm", {}, true, false},
    {"ppm planar", Picture::ePlanar, ".ppm", {}, true, false},
    {"ppm grey as three channels", Picture::eGrey, ".ppm", {}, true, false},
    {"pbm binary", Picture::eBinary, ".pbm", {}, false, false},
    {"bmp grey", Picture::eGrey, ".bmp", {}, false, true},
    {"bmp colour", Picture::eColour, ".bmp", {}, true, true},
    {"png grey", Picture::eGrey, ".png", {}, false, true},
    {"png binary 1 bit", Picture::eBinary, ".png", Bits(1), false, true},
    {"png colour", Picture::eColour, ".png", {}, true, true},
    {"tiff binary G4", Picture::eBinary, ".tif", {}, false, true},
    {"tiff binary 1 bit LZW", Picture::eBinary, ".tiff", Bits(1, TiffCompression::eLzw), false, true},
    {"tiff binary 8 bit", Picture::eBinary, ".tif", Bits(8), false, true},
    {"tiff grey LZW", Picture::eGrey, ".tif", {}, false, true},
    {"tiff grey Deflate", Picture::eGrey, ".tif", Bits(0, TiffCompression::eDeflate), false, true},
    {"tiff grey uncompressed", Picture::eGrey, ".tif", Bits(0, TiffCompression::eNone), false, true},
    {"tiff colour", Picture::eColour, ".tif", {}, true, true},
};

class RoundTrip : public ImageFileTest, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  void SetUp() override {
    ImageFileTest::SetUp();
    const CodecFormat format = WritableFormatOfName(GetParam().ending);
    if (!CanWriteFormat(format)) GTEST_SKIP() << NameOf(format) << " files are not written by this build";
  }

  void Check(int width, int height, std::uint32_t seed) {
    const RoundTripCase &c = GetParam();
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto image = MakePicture(c.picture, width, height, seed);
    const std::string path = PathOf(std::string("written") + c.ending);
    WriteOptions options = c.options;
    options.resolution = {300, 150};
    ASSERT_EQ(WriteImage(*image, path, options), "");
    CRasterImage readBack;
    ImageMetadata metadata;
    ASSERT_EQ(ReadImage(path, readBack, {}, &metadata), "");
    EXPECT_EQ((Layout{readBack.width, readBack.height, readBack.type, readBack.bytesPerPixel}),
              (Layout{width, height, c.readsAsColour ? eRGB24Interleaved : eGray8, c.readsAsColour ? 3 : 1}));
    EXPECT_EQ(PixelBytes(readBack), ReadBackBytes(*image, c.readsAsColour));
    EXPECT_NEAR(metadata.resolution.x, c.keepsResolution ? 300 : 0, 0.01);
    EXPECT_NEAR(metadata.resolution.y, c.keepsResolution ? 150 : 0, 0.01);
  }
};

TEST_P(RoundTrip, EveryWidthFrom1To17) {
  for (int width = 1; width <= 17; ++width) {
    for (const int height : {1, 2, 9}) Check(width, height, static_cast<std::uint32_t>(100 * width + height));
  }
}

TEST_P(RoundTrip, LargePictures) {
  Check(2560, 192, 7);
  Check(1031, 769, 8);
  Check(4099, 3, 9);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RoundTrip, ::testing::ValuesIn(kCases), kivotest::CaseName());

}  // namespace
