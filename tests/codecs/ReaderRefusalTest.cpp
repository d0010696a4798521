// What the readers refuse before they allocate: headers that claim more
// pixels than the limit, empty and compressed files; and the BMP colour
// table that the codecs apply where LoadFromFile does not.

#include <gtest/gtest.h>

#include <cstring>

#include "kivo/codecs/ImageCodecs.h"
#include "tests/codecs/CodecTestSupport.h"
#include "tests/image/BitmapEncoder.h"
#include "tests/support/CaseNames.h"

namespace {

void PutBig32(Bytes &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

std::uint32_t Crc32(const unsigned char *bytes, std::size_t count) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG signature and IHDR chunk (8-bit grey) claiming width x height.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  png.resize(16 + 13 + 4, 0);
  PutBig32(png, 16, width);
  PutBig32(png, 20, height);
  png[24] = 8;  // bit depth; colour type 0, grey
  PutBig32(png, 29, Crc32(png.data() + 12, 17));
  return png;
}

// A little-endian TIFF of one 8-bit grey strip claiming width x height.
Bytes TiffHeader(std::uint32_t width, std::uint32_t height, std::uint32_t samples = 1) {
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const std::uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3},
                                   {273, 4}, {277, 3}, {278, 4}, {279, 4}};
  const std::uint32_t values[] = {width, height, 8, 1, 1, 200, samples, height, 16};
  tiff.push_back(9);
  tiff.push_back(0);
  for (int i = 0; i < 9; ++i) {
    const std::uint32_t entry[] = {tags[i][0] | (std::uint32_t{tags[i][1]} << 16), 1, values[i]};
    for (const std::uint32_t word : entry) {
      for (int b = 0; b < 4; ++b) tiff.push_back(static_cast<unsigned char>(word >> (8 * b)));
    }
  }
  tiff.insert(tiff.end(), 4, 0);  // no next page
  tiff.resize(216, 0x55);
  return tiff;
}

Bytes BmpHeader(std::int32_t width, std::int32_t height) {
  Bytes bmp = EncodeBitmap(MakeTestPicture(2, 2, false), {});
  Put32(bmp, 18, static_cast<std::uint32_t>(width));
  Put32(bmp, 22, static_cast<std::uint32_t>(height));
  return bmp;
}

Bytes Text(const std::string &text) { return Bytes(text.begin(), text.end()); }

struct LimitCase {
  const char *name;
  Bytes file;
  CodecFormat format;
};
void PrintTo(const LimitCase &c, std::ostream *out) { *out << c.name; }

class PixelLimit : public ImageFileTest, public ::testing::WithParamInterface<LimitCase> {};

// Each file claims 65500 x 65500 pixels (over 2^32) and holds a few bytes:
// the claim is refused from the header, whatever the memory.
TEST_P(PixelLimit, HugeClaimIsRefusedFromTheHeader) {
  if (!CanReadFormat(GetParam().format)) GTEST_SKIP() << NameOf(GetParam().format) << " is not read by this build";
  CRasterImage image;
  const Bytes &file = GetParam().file;
  const std::string failure = ReadImage(file.data(), file.size(), image);
  EXPECT_NE(failure.find("image too large"), std::string::npos) << failure;
  EXPECT_EQ(image.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, PixelLimit,
                         ::testing::Values(LimitCase{"PNG", PngHeader(65500, 65500), CodecFormat::ePng},
                                           LimitCase{"TIFF", TiffHeader(65500, 65500), CodecFormat::eTiff},
                                           LimitCase{"BMP", BmpHeader(65500, 65500), CodecFormat::eBmp},
                                           LimitCase{"BMP top down", BmpHeader(65500, -65500), CodecFormat::eBmp},
                                           LimitCase{"PGM", Text("P5\n65500 65500\n255\n\x01\x02"), CodecFormat::ePnm},
                                           LimitCase{"PBM ASCII", Text("P1 65500 65500 0 1 1 0"), CodecFormat::ePnm}),
                         kivotest::CaseName());

using CodecFiles = ImageFileTest;

// The limit is the caller's: exactly at it a file is read, one pixel
// below it refused.
TEST_F(CodecFiles, PixelLimitIsSettable) {
  const std::string path = DataPath("grey17x16.pgm");
  CRasterImage image;
  ReadOptions options;
  options.maxPixels = 17 * 16;
  EXPECT_EQ(ReadImage(path, image, options), "");
  options.maxPixels = 17 * 16 - 1;
  EXPECT_NE(ReadImage(path, image, options).find("image too large"), std::string::npos);
  EXPECT_EQ(image.pixels, nullptr);
}

// Found by fuzzing: 65533 samples per pixel in a small picture took
// libtiff 48 s to decode.
// Bytes before a marker, which decoders pass over, do not hide a frame
// header's claim: the mutation fuzzer's input that made Wine's JPEG decoder
// write past its buffer.
TEST_F(CodecFiles, JpegWithBytesBeforeAHugeFrameHeaderIsRefusedFromTheHeader) {
  const Bytes jpeg = ReadWholeFile(KIVO_SOURCE_DIR "/fuzz/regressions/codecs_jpeg/bytes-before-a-huge-frame-header");
  ASSERT_FALSE(jpeg.empty());
  CRasterImage image;
  const std::string failure = ReadImage(jpeg.data(), jpeg.size(), image);
  EXPECT_NE(failure.find("image too large (65500x65500"), std::string::npos) << failure;
  EXPECT_EQ(image.pixels, nullptr);
}

TEST_F(CodecFiles, TiffWithThousandsOfSamplesPerPixelIsRefused) {
  if (DecodedByWic()) GTEST_SKIP() << "TIFF is decoded by WIC here, which decides what it reads";
  const Bytes tiff = TiffHeader(13, 12551, 65533);
  CRasterImage image;
  EXPECT_EQ(ReadImage(tiff.data(), tiff.size(), image), "TIFF: 65533 samples per pixel are not supported (at most 8)");
}

TEST_F(CodecFiles, EmptyAndCompressedFilesAreNamed) {
  CRasterImage image;
  EXPECT_EQ(ReadImage(WriteFile("empty.png", Bytes{}), image), "empty file");
  EXPECT_EQ(ReadImage(DataPath("grey17x16_rle8.bmp"), image), "compressed BMP (RLE8) is not supported");
  EXPECT_EQ(ReadImage(WriteFile("notes.txt", Text("not an image\n")), image),
            "unknown image format (not BMP, PNM, PNG, JPEG or TIFF)");
  EXPECT_EQ(ReadImage(PathOf("missing.bmp"), image), "No such file or directory");
  EXPECT_EQ(ReadImage(folder.string(), image), "is a folder");
}

// The test encoder's table maps every index to another grey: the codecs
// give the table's greys, LoadFromFile the raw indices, as specified.
TEST_F(CodecFiles, BmpColourTableIsAppliedWhereLoadFromFileIgnoresIt) {
  const TestPicture picture = MakeTestPicture(5, 3, true);
  const std::string path = WriteFile("palette.bmp", EncodeBitmap(picture, {8}));
  CRasterImage codecs, toolkit;
  ASSERT_EQ(ReadImage(path, codecs), "");
  ASSERT_TRUE(toolkit.LoadFromFile(path.c_str()));
  EXPECT_EQ(PixelBytes(toolkit), picture.pixels);
  EXPECT_EQ(codecs.type, eGray8);
  EXPECT_NE(PixelBytes(codecs), picture.pixels);
  // Written again by the codecs (with an identity table), both readers agree.
  ASSERT_EQ(WriteImage(codecs, PathOf("again.bmp")), "");
  CRasterImage again;
  ASSERT_TRUE(again.LoadFromFile(PathOf("again.bmp").c_str()));
  EXPECT_EQ(PixelBytes(again), PixelBytes(codecs));
}

// Every variant the toolkit's reader takes reads the same through the
// codecs when the table is the identity (the toolkit's fixtures are).
TEST_F(CodecFiles, BmpFixturesReadAsTheToolkitReadsThem) {
  for (const char *name : {"grey17x16_bmp3.bmp", "grey17x16_v5.bmp", "rgb7x5_bmp3.bmp", "rgb7x5_v5.bmp"}) {
    SCOPED_TRACE(name);
    CRasterImage codecs, toolkit;
    ASSERT_EQ(ReadImage(DataPath(name), codecs), "");
    ASSERT_TRUE(toolkit.LoadFromFile(DataPath(name).c_str()));
    EXPECT_EQ((Layout{codecs.width, codecs.height, codecs.type, codecs.bytesPerPixel}),
              (Layout{toolkit.width, toolkit.height, toolkit.type, toolkit.bytesPerPixel}));
    EXPECT_EQ(PixelBytes(codecs), PixelBytes(toolkit));
  }
}

// P1 to P6 of one picture, ASCII and binary, 8 and 16 bits: the same image.
TEST_F(CodecFiles, EveryPnmVariantGivesThePicture) {
  const Bytes grey = {0, 128, 255, 64, 1, 254};  // 3 x 2
  const struct {
    const char *name;
    std::string file;
    Bytes expected;
  } cases[] = {
      {"P2", "P2\n# comment\n3 2\n255\n0 128 255\n64 1 254\n", grey},
      {"P2 maximum 65535", "P2 3 2 65535 0 32896 65535 16448 257 65278", grey},
      {"P5 16 bit", std::string("P5 3 2 65535\n") + std::string("\x00\x00\x80\x80\xff\xff\x40\x40\x01\x01\xfe\xfe", 12),
       grey},
      {"P5 maximum 15", std::string("P5 3 2 15\n\x00\x0f\x07\x01\x0e\x08", 16), {0, 255, 119, 17, 238, 136}},
      {"P1", "P1 3 2\n1 0 1\n011", {0, 255, 0, 255, 0, 0}},
      {"P4", std::string("P4 3 2\n\xa0\x60", 9), {0, 255, 0, 255, 0, 0}},
      {"P3", "P3 1 2 255 1 2 3 4 5 6", {1, 2, 3, 4, 5, 6}},
      {"P6 16 bit", std::string("P6 1 1 65535\n\x01\x00\x02\x00\xff\xff", 19), {1, 2, 255}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CRasterImage image;
    ASSERT_EQ(ReadImage(WriteFile("picture.pnm", c.file), image), "");
    EXPECT_EQ(PixelBytes(image), c.expected);
  }
}

}  // namespace
