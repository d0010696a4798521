// Every writer's files read back by the codecs' own readers with the same
// size and pixels, for widths 1 to 17 (every bit position of a packed row)
// and a few large pictures; the resolution travels with them.

#include <gtest/gtest.h>

#include "kivo/codecs/detail/Writers.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

// Writes a generated picture to a file, reads it back with ReadImage and compares the pixel bytes
// and the resolution. RoundTrip goes through WriteImage, which picks the format from the path's
// ending, while OwnTiffWriter feeds the rows to the sink of OpenOwnTiffSink itself. A table row
// fixes the picture, the options and, for RoundTrip, what the reader has to report; the test
// bodies supply the sizes. Seeds are constants or computed from the size, so none is drawn at
// random.
struct RoundTripCase {
  const char *name;
  Picture picture;
  const char *ending;
  // Check copies these and then sets the resolution itself, so a resolution given here has no
  // effect.
  WriteOptions options;
  // True expects eRGB24Interleaved with 3 bytes a pixel, false eGray8 with 1. It describes the
  // file and not the picture: the grey picture written as .ppm has true here.
  bool readsAsColour;
  // False expects a resolution of 0 in both directions, as for the PNM rows, whose headers have no
  // place for one.
  bool keepsResolution;
};
// GoogleTest finds this by argument-dependent lookup; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const RoundTripCase &c, std::ostream *out) { *out << c.name; }

WriteOptions Bits(int bits, TiffCompression compression = TiffCompression::eDefault) {
  WriteOptions options;
  options.bits = bits;
  options.tiffCompression = compression;
  return options;
}

// Binary pictures must come back as 8-bit grey even from files of 1 bit a pixel, so these rows
// test the reader's unpacking along with the writer's packing.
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
    {"tiff long runs G4", Picture::eStrokes, ".tif", {}, false, true},
    {"pbm long runs", Picture::eStrokes, ".pbm", {}, false, false},
    {"tiff binary 1 bit Deflate", Picture::eBinary, ".tiff", Bits(1, TiffCompression::eDeflate), false, true},
    {"tiff binary 8 bit", Picture::eBinary, ".tif", Bits(8), false, true},
    {"tiff grey LZW", Picture::eGrey, ".tif", {}, false, true},
    {"tiff grey Deflate", Picture::eGrey, ".tif", Bits(0, TiffCompression::eDeflate), false, true},
    {"tiff grey uncompressed", Picture::eGrey, ".tif", Bits(0, TiffCompression::eNone), false, true},
    {"tiff colour", Picture::eColour, ".tif", {}, true, true},
};

// WithParamInterface is used instead of TestWithParam because ImageFileTest already brings in
// testing::Test, and a second copy of that base would be ambiguous.
class RoundTrip : public ImageFileTest, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  void SetUp() override {
    // The override hides the base's set-up, so it has to be called by name.
    ImageFileTest::SetUp();
    const CodecFormat format = WritableFormatOfName(GetParam().ending);
    // A skip during SetUp keeps the test body from running, so a format the build lacks does not
    // count as a failure.
    if (!CanWriteFormat(format)) GTEST_SKIP() << NameOf(format) << " files are not written by this build";
  }

  // The ASSERT macros return from Check alone, so after a failed write or read the calling test
  // goes on with its next size.
  void Check(int width, int height, std::uint32_t seed) {
    const RoundTripCase &c = GetParam();
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto image = MakePicture(c.picture, width, height, seed);
    // The name stays the same for all sizes of a case, so later writes rely on the default options
    // replacing an existing file.
    const std::string path = PathOf(std::string("written") + c.ending);
    WriteOptions options = c.options;
    // The two values differ so that exchanged axes show up.
    options.resolution = {300, 150};
    ASSERT_EQ(WriteImage(*image, path, options), "");
    CRasterImage readBack;
    ImageMetadata metadata;
    ASSERT_EQ(ReadImage(path, readBack, {}, &metadata), "");
    EXPECT_EQ((Layout{readBack.width, readBack.height, readBack.type, readBack.bytesPerPixel}),
              (Layout{width, height, c.readsAsColour ? eRGB24Interleaved : eGray8, c.readsAsColour ? 3 : 1}));
    // A colour file reads back interleaved, so the expected bytes of a planar or grey source have
    // to be put into that layout first.
    EXPECT_EQ(PixelBytes(readBack), ReadBackBytes(*image, c.readsAsColour));
    EXPECT_NEAR(metadata.resolution.x, c.keepsResolution ? 300 : 0, 0.01);
    EXPECT_NEAR(metadata.resolution.y, c.keepsResolution ? 150 : 0, 0.01);
  }
};

// The seed stays distinct because the heights are below 100: width 3 with height 9 gives 309.
TEST_P(RoundTrip, EveryWidthFrom1To17) {
  for (int width = 1; width <= 17; ++width) {
    for (const int height : {1, 2, 9}) Check(width, height, static_cast<std::uint32_t>(100 * width + height));
  }
}

// 2560 fills whole bytes at 1 bit a pixel, while 1031 leaves 7 pixels and 4099 leaves 3 in the
// last byte.
TEST_P(RoundTrip, LargePictures) {
  Check(2560, 192, 7);
  Check(1031, 769, 8);
  Check(4099, 3, 9);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RoundTrip, ::testing::ValuesIn(kCases), kivotest::CaseName());

// The layer's own TIFF writer (the Windows builds' one), read back by the
// build's TIFF reader (libtiff, or the Windows Imaging Component).
struct OwnTiffCase {
  const char *name;
  Picture picture;
  int bits;
  TiffCompression compression;
};
void PrintTo(const OwnTiffCase &c, std::ostream *out) { *out << c.name; }

// It has no skip, since the sink is opened directly without asking CanWriteFormat.
class OwnTiffWriter : public ImageFileTest, public ::testing::WithParamInterface<OwnTiffCase> {};

TEST_P(OwnTiffWriter, ReadsBackForEveryWidth) {
  const OwnTiffCase &c = GetParam();
  for (const auto &[width, height] : std::vector<std::pair<int, int>>{{1, 1},
                                                                      {2, 2},
                                                                      {3, 9},
                                                                      {5, 2},
                                                                      {7, 9},
                                                                      {8, 3},
                                                                      {9, 9},
                                                                      {13, 1},
                                                                      {15, 2},
                                                                      {16, 9},
                                                                      {17, 9},
                                                                      {2560, 96},
                                                                      {6000, 20}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto image = MakePicture(c.picture, width, height, static_cast<std::uint32_t>(width * 31 + height));
    const bool colour = c.picture == Picture::eColour;
    WriteOptions options;
    options.tiffCompression = c.compression;
    options.resolution = {200, 100};
    std::string failure;
    const std::string path = PathOf("own.tif");
    // The last member of the layout promises binary rows and has to agree with the bit depth
    // passed after it.
    auto sink =
        OpenOwnTiffSink(path, {width, height, colour ? eRGB24Interleaved : eGray8, c.bits == 1}, c.bits, options);
    // The loop stops at the first failure and leaves the reporting to Finish below.
    for (int y = 0; y < height && sink->Failure().empty(); ++y) {
      // Rows lie without padding, 3 bytes a pixel for colour and 1 for grey. The cast comes first
      // so that the whole product is computed in size_t.
      sink->WriteRow(image->pixels + static_cast<std::size_t>(y) * width * (colour ? 3 : 1));
    }
    // Unlike in Check, a failed ASSERT here ends the test for the remaining sizes too.
    ASSERT_TRUE(sink->Finish()) << sink->Failure();
    // The sink is destroyed before reading, so a file handle it might still hold cannot get in the
    // reader's way.
    sink.reset();
    CRasterImage readBack;
    ImageMetadata metadata;
    ASSERT_EQ(ReadImage(path, readBack, {}, &metadata), "");
    EXPECT_EQ(PixelBytes(readBack), ReadBackBytes(*image, colour));
    EXPECT_NEAR(metadata.resolution.x, 200, 0.01);
    EXPECT_NEAR(metadata.resolution.y, 100, 0.01);
  }
}

// G4 is named only with 1 bit, as it codes black and white rows; the other compressions run at
// both depths.
INSTANTIATE_TEST_SUITE_P(
    Table, OwnTiffWriter,
    ::testing::Values(OwnTiffCase{"G4 binary", Picture::eBinary, 1, TiffCompression::eDefault},
                      OwnTiffCase{"G4 long runs", Picture::eStrokes, 1, TiffCompression::eG4},
                      OwnTiffCase{"Deflate binary", Picture::eBinary, 1, TiffCompression::eDeflate},
                      OwnTiffCase{"uncompressed binary", Picture::eBinary, 1, TiffCompression::eNone},
                      OwnTiffCase{"LZW binary", Picture::eBinary, 1, TiffCompression::eLzw},
                      OwnTiffCase{"LZW grey", Picture::eGrey, 8, TiffCompression::eDefault},
                      OwnTiffCase{"LZW colour", Picture::eColour, 8, TiffCompression::eLzw},
                      OwnTiffCase{"Deflate grey", Picture::eGrey, 8, TiffCompression::eDeflate},
                      OwnTiffCase{"uncompressed grey", Picture::eGrey, 8, TiffCompression::eNone},
                      OwnTiffCase{"Deflate colour", Picture::eColour, 8, TiffCompression::eDeflate}),
    kivotest::CaseName());

}  // namespace
