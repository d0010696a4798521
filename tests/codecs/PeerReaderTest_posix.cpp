// Files that other programs wrote (ImageMagick, libjpeg's cjpeg), read by
// the codecs: the same pixels as ImageMagick decodes from them, exactly for
// lossless 8-bit files, within 1 level for 16-bit samples and 16-bit
// palettes (ImageMagick's scaling to 8 bits is not the exact rounding of
// v * 255 / 65535 that the codecs use) and within 2 levels for JPEG
// (decoders may differ in rounding). And JPEG files that peers read despite a warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/image/ShellCommand.h"
#include "tests/support/CaseNames.h"

namespace {

struct PeerCase {
  const char *name;
  const char *command;  // makes OUT from the source picture IN (a PPM)
  const char *ending;
  bool grey;      // the codecs read it as grey
  int tolerance;  // largest difference from ImageMagick's pixels
  const char *tool = "convert";
};
void PrintTo(const PeerCase &c, std::ostream *out) { *out << c.name; }

const PeerCase kCases[] = {
    {"PNG RGB", "convert IN OUT", ".png", false, 0},
    {"PNG RGB 16 bit", "convert IN -depth 16 OUT", ".png", false, 0},
    {"PNG grey 1 bit", "convert IN -colorspace gray -threshold 50% -depth 1 PNG8:OUT", ".png", true, 0},
    {"PNG grey 2 bit", "convert IN -colorspace gray -depth 2 -define png:bit-depth=2 -define png:color-type=0 OUT",
     ".png", true, 0},
    {"PNG grey 8 bit", "convert IN -colorspace gray OUT", ".png", true, 0},
    {"PNG grey 16 bit", "convert IN -colorspace gray -depth 16 OUT", ".png", true, 1},
    {"PNG palette", "convert IN -colors 40 PNG8:OUT", ".png", false, 0},
    {"PNG alpha", "convert IN -alpha set -channel A -evaluate set 60% +channel PNG32:OUT", ".png", false, 0},
    {"PNG interlaced", "convert IN -interlace PNG OUT", ".png", false, 0},
    {"JPEG baseline", "convert IN -quality 90 OUT", ".jpg", false, 2},
    {"JPEG progressive", "convert IN -interlace JPEG OUT", ".jpg", false, 2},
    {"JPEG grey", "convert IN -colorspace gray OUT", ".jpg", true, 2},
    {"JPEG 4:4:4", "convert IN -sampling-factor 1x1 OUT", ".jpg", false, 2},
    {"JPEG CMYK", "convert IN -colorspace CMYK OUT", ".jpg", false, 2},
    {"JPEG arithmetic", "cjpeg -arithmetic -outfile OUT IN", ".jpg", false, 2, "cjpeg"},
    {"JPEG arithmetic progressive", "cjpeg -arithmetic -progressive -outfile OUT IN", ".jpg", false, 2, "cjpeg"},
    {"TIFF uncompressed", "convert IN -compress none OUT", ".tif", false, 0},
    {"TIFF LZW", "convert IN -compress lzw OUT", ".tif", false, 0},
    {"TIFF Deflate", "convert IN -compress zip OUT", ".tif", false, 0},
    {"TIFF PackBits", "convert IN -compress rle OUT", ".tif", false, 0},
    {"TIFF JPEG", "convert IN -compress jpeg OUT", ".tif", false, 2},
    {"TIFF RGB 16 bit", "convert IN -depth 16 OUT", ".tif", false, 0},
    {"TIFF grey 16 bit", "convert IN -colorspace gray -depth 16 OUT", ".tif", true, 1},
    {"TIFF grey 4 bit", "convert IN -colorspace gray -depth 4 OUT", ".tif", true, 0},
    {"TIFF palette", "convert IN -colors 30 -type palette OUT", ".tif", false, 1},
    {"TIFF tiles", "convert IN -define tiff:tile-geometry=16x16 OUT", ".tif", false, 0},
    {"TIFF grey tiles", "convert IN -colorspace gray -define tiff:tile-geometry=16x16 -compress lzw OUT", ".tif", true,
     0},
    {"TIFF separate planes", "convert IN -interlace plane OUT", ".tif", false, 0},
    {"TIFF CCITT G3", "convert IN -monochrome -compress fax OUT", ".tif", true, 0},
    {"TIFF CCITT G4", "convert IN -monochrome -compress group4 OUT", ".tif", true, 0},
    {"TIFF min-is-black 1 bit", "convert IN -monochrome -define quantum:polarity=min-is-black OUT", ".tif", true, 0},
    {"BMP 1 bit", "convert IN -monochrome BMP3:OUT", ".bmp", true, 0},
    {"BMP 4 bit", "convert IN -colors 12 -compress none -type palette -depth 4 BMP3:OUT", ".bmp", false, 0},
    {"BMP 8 bit palette", "convert IN -colors 100 -compress none -type palette BMP3:OUT", ".bmp", false, 0},
    {"BMP 8 bit grey palette", "convert IN -colorspace gray -compress none -type palette BMP3:OUT", ".bmp", true, 0},
    {"BMP 24 bit", "convert IN BMP3:OUT", ".bmp", false, 0},
    {"PBM ASCII", "convert IN -monochrome -compress none OUT", ".pbm", true, 0},
    {"PBM binary", "convert IN -monochrome OUT", ".pbm", true, 0},
    {"PGM ASCII", "convert IN -colorspace gray -compress none OUT", ".pgm", true, 0},
    {"PGM 16 bit", "convert IN -colorspace gray -depth 16 OUT", ".pgm", true, 1},
    {"PPM ASCII", "convert IN -compress none OUT", ".ppm", false, 0},
    {"PPM 16 bit", "convert IN -depth 16 OUT", ".ppm", false, 0},
};

class PeerFiles : public ImageFileTest, public ::testing::WithParamInterface<PeerCase> {
 protected:
  void SetUp() override {
    ImageFileTest::SetUp();
    if (!HavePrograms(std::string("convert ") + GetParam().tool)) {
      GTEST_SKIP() << GetParam().tool << " is not installed: no files of other programs to read";
    }
  }

  // A 37 x 23 picture with smooth areas and edges, as a PPM.
  std::string SourcePicture() {
    Bytes ppm = {'P', '6', ' ', '3', '7', ' ', '2', '3', ' ', '2', '5', '5', '\n'};
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 37; ++x) {
        ppm.push_back(static_cast<unsigned char>(7 * x + 3 * y));
        ppm.push_back(static_cast<unsigned char>((x / 6 + y / 5) % 2 ? 220 : 30));
        ppm.push_back(static_cast<unsigned char>(255 - 11 * y));
      }
    }
    return WriteFile("source.ppm", ppm);
  }
};

TEST_P(PeerFiles, ReadAsImageMagickDecodesThem) {
  const PeerCase &c = GetParam();
  const std::string file = PathOf(std::string("peer") + c.ending);
  std::string command = c.command;
  command.replace(command.find("IN"), 2, "'" + SourcePicture() + "'");
  command.replace(command.find("OUT"), 3, "'" + file + "'");
  bool ok = false;
  RunShell(command + " 2>&1", ok);
  ASSERT_TRUE(ok) << command;

  CRasterImage image;
  ASSERT_EQ(ReadImage(file, image), "");
  EXPECT_EQ((Layout{image.width, image.height, image.type, image.bytesPerPixel}),
            (Layout{37, 23, c.grey ? eGray8 : eRGB24Interleaved, c.grey ? 1 : 3}));
  const std::string peer = RunShell("convert '" + file + "[0]' -depth 8 " + (c.grey ? "gray:-" : "rgb:-"), ok);
  ASSERT_TRUE(ok);
  const Bytes mine = PixelBytes(image);
  ASSERT_EQ(mine.size(), peer.size());
  EXPECT_LE(LargestDifference(mine, peer), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, PeerFiles, ::testing::ValuesIn(kCases), kivotest::CaseName());

class PeerJpeg : public ImageFileTest {
 protected:
  void SetUp() override {
    ImageFileTest::SetUp();
    if (!HavePrograms("convert")) GTEST_SKIP() << "ImageMagick is not installed: no JPEG files to alter";
  }
  Bytes MakeJpeg(const char *options) {
    const std::string path = PathOf("made.jpg");
    bool ok = false;
    RunShell(std::string("convert -size 40x24 gradient:red-blue ") + options + " '" + path + "'", ok);
    EXPECT_TRUE(ok);
    return ReadWholeFile(path);
  }
  std::string Read(const Bytes &file, bool strict, CRasterImage &image) {
    ReadOptions options;
    options.strict = strict;
    return ReadImage(file.data(), file.size(), image, options);
  }
};

// Offset of the first marker of kind (0xC0 SOF0, 0xC2 SOF2, ...).
std::size_t MarkerAt(const Bytes &jpeg, unsigned char kind) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == kind) return i;
  }
  return 0;
}

TEST_F(PeerJpeg, WarningsThatPeersIgnoreAreIgnoredUnlessStrict) {
  const Bytes original = MakeJpeg("-quality 85");
  CRasterImage expected, image;
  ASSERT_EQ(Read(original, false, expected), "");

  Bytes revision = original;  // JFIF 2.01: the version bytes follow "JFIF\0"
  ASSERT_EQ(std::string(revision.begin() + 6, revision.begin() + 10), "JFIF");
  revision[11] = 2;
  revision[12] = 1;
  Bytes stray = original;  // two bytes of nothing before the second marker
  const std::size_t second = 4 + (std::size_t{original[4]} << 8 | original[5]);
  stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(second), {0x12, 0x34});

  for (const Bytes *file : {&revision, &stray}) {
    EXPECT_EQ(Read(*file, false, image), "");
    EXPECT_EQ(PixelBytes(image), PixelBytes(expected));
    EXPECT_NE(Read(*file, true, image), "");
    EXPECT_EQ(image.pixels, nullptr);
  }
}

TEST_F(PeerJpeg, CutShortFileIsRefused) {
  Bytes file = MakeJpeg("-quality 85");
  file.resize(file.size() * 2 / 3);
  CRasterImage image;
  EXPECT_NE(Read(file, false, image).find("JPEG"), std::string::npos);
  EXPECT_EQ(image.pixels, nullptr);
}

// A real progressive or arithmetic file whose frame header claims 65500 x
// 65500 is refused from its header, before libjpeg sizes any buffer.
TEST_F(PeerJpeg, HugeClaimIsRefusedAtTheHeader) {
  for (const char *options : {"-interlace JPEG", "-quality 80"}) {
    Bytes file = MakeJpeg(options);
    const std::size_t frame = std::max(MarkerAt(file, 0xC0), MarkerAt(file, 0xC2));
    ASSERT_NE(frame, 0u);
    for (const std::size_t at : {frame + 5, frame + 7}) {
      file[at] = 0xFF;
      file[at + 1] = 0xDC;
    }
    CRasterImage image;
    EXPECT_NE(Read(file, false, image).find("image too large (65500x65500"), std::string::npos);
  }
}

}  // namespace
