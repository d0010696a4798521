// Every kind of file the writers write, read by other programs: ImageMagick
// must see the size and pixels written, and each format's own checker
// (pngcheck, tiffinfo, netpbm's pnmfile) must accept the file and describe
// it as written. Skipped, with the reason, where a program is missing.

#include <gtest/gtest.h>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/image/ShellCommand.h"
#include "tests/support/CaseNames.h"

namespace {

struct WrittenCase {
  const char *name;
  Picture picture;
  const char *fileName;
  int bits;
  TiffCompression compression;
  // FILE stands for the path and is replaced before the run. The first word must be the program's
  // name, since the test looks that up to decide whether to skip.
  const char *checker;      // a command run on FILE
  const char *description;  // a part of what it prints
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const WrittenCase &c, std::ostream *out) { *out << c.name; }

constexpr auto kTiffDefault = TiffCompression::eDefault;

// Each description must be text the checker prints for a 19 by 7 picture, so a change of the size
// in the test body changes the netpbm and identify rows too.
const WrittenCase kCases[] = {
    {"PGM", Picture::eGrey, "w.pgm", 0, kTiffDefault, "pnmfile FILE", "PGM raw, 19 by 7  maxval 255"},
    {"PPM", Picture::eColour, "w.ppm", 0, kTiffDefault, "pnmfile FILE", "PPM raw, 19 by 7  maxval 255"},
    {"PPM from grey", Picture::eGrey, "w.ppm", 0, kTiffDefault, "pnmfile FILE", "PPM raw, 19 by 7  maxval 255"},
    {"PBM", Picture::eBinary, "w.pbm", 0, kTiffDefault, "pnmfile FILE", "PBM raw, 19 by 7"},
    {"BMP grey", Picture::eGrey, "w.bmp", 0, kTiffDefault, "identify -verbose FILE", "Type: Grayscale"},
    {"BMP colour", Picture::eColour, "w.bmp", 0, kTiffDefault, "identify FILE", "19x7 19x7+0+0 8-bit sRGB"},
    {"PNG grey", Picture::eGrey, "w.png", 0, kTiffDefault, "pngcheck -v FILE", "8-bit grayscale"},
    {"PNG 1 bit", Picture::eBinary, "w.png", 1, kTiffDefault, "pngcheck -v FILE", "1-bit grayscale"},
    {"PNG colour", Picture::eColour, "w.png", 0, kTiffDefault, "pngcheck -v FILE", "24-bit RGB"},
    {"TIFF G4", Picture::eBinary, "w.tif", 0, kTiffDefault, "tiffinfo FILE", "CCITT Group 4"},
    {"TIFF 1 bit LZW", Picture::eBinary, "w.tif", 1, TiffCompression::eLzw, "tiffinfo FILE", "min-is-white"},
    {"TIFF grey LZW", Picture::eGrey, "w.tif", 0, kTiffDefault, "tiffinfo FILE", "Compression Scheme: LZW"},
    {"TIFF grey Deflate", Picture::eGrey, "w.tif", 0, TiffCompression::eDeflate, "tiffinfo FILE",
     "Compression Scheme: AdobeDeflate"},
    {"TIFF colour", Picture::eColour, "w.tif", 0, kTiffDefault, "tiffinfo FILE", "Samples/Pixel: 3"},
};

class IndependentReader : public ImageFileTest, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(IndependentReader, SeesWhatWasWritten) {
  const WrittenCase &c = GetParam();
  std::string checker = c.checker;
  // "pngcheck -v FILE" gives "pngcheck".
  const std::string program = checker.substr(0, checker.find(' '));
  if (!HavePrograms("convert identify " + program)) GTEST_SKIP() << "ImageMagick or " << program << " is missing";
  // 19 columns: packed rows end inside a byte, BMP rows are padded.
  const auto image = MakePicture(c.picture, 19, 7, 31);
  const std::string path = PathOf(c.fileName);
  WriteOptions options;
  options.bits = c.bits;
  options.tiffCompression = c.compression;
  ASSERT_EQ(WriteImage(*image, path, options), "");

  bool ok = false;
  // The quotes keep a path with spaces one shell argument. A checker without FILE would make
  // replace throw, as find would return npos.
  checker.replace(checker.find("FILE"), 4, "'" + path + "'");
  // Joining stderr to stdout puts the checker's complaints into the failure message.
  const std::string description = RunShell(checker + " 2>&1", ok);
  EXPECT_TRUE(ok) << description;
  EXPECT_NE(description.find(c.description), std::string::npos) << description;

  // The file's ending counts as well as the picture: a grey picture written as PPM comes back with
  // three equal channels, 19 * 7 * 3 = 399 bytes instead of 133.
  const bool colour = c.picture == Picture::eColour || std::string(c.fileName).ends_with(".ppm");
  // Depth 8 makes convert print one byte a sample, so files of 1 bit a pixel also compare as 0 and
  // 255.
  const std::string pixels = RunShell("convert '" + path + "' -depth 8 " + (colour ? "rgb:-" : "gray:-"), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Bytes(pixels.begin(), pixels.end()), ReadBackBytes(*image, colour));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, IndependentReader, ::testing::ValuesIn(kCases), kivotest::CaseName());

// The resolution written is the resolution other programs read.
TEST_F(ImageFileTest, ResolutionIsWhatImageMagickReads) {
  if (!HavePrograms("identify")) GTEST_SKIP() << "ImageMagick is not installed";
  const auto image = MakePicture(Picture::eBinary, 8, 8, 3);
  WriteOptions options;
  options.resolution = {300, 300};
  for (const char *name : {"r.png", "r.tif", "r.bmp"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(WriteImage(*image, PathOf(name), options), "");
    bool ok = false;
    // %x prints the horizontal density, converted to pixels per inch whatever unit the file
    // stores.
    const std::string density = RunShell("identify -units PixelsPerInch -format '%x' '" + PathOf(name) + "'", ok);
    EXPECT_TRUE(ok);
    // PNG and BMP store whole pixels per metre: 300 per inch is 11811.02, kept as 11811, which
    // reads back as 299.9995. The tolerance covers that rounding. atof takes the leading number
    // and gives 0 for text without one, which fails here.
    EXPECT_NEAR(std::atof(density.c_str()), 300.0, 0.1) << density;
  }
}

}  // namespace
