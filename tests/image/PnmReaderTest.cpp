/*
 * Runs LoadPnm on headers and bodies spelled out byte by byte and checks the state the record is
 * left in: layout, ownership, pixels and the number of allocations. Each row of the table is
 * written to a file and loaded into a record that already holds an image, so what a failed load
 * leaves behind can be seen. The rows show the layout being filled in step by step, the type with
 * the magic and then width and height, while a buffer is requested only by a load that succeeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "kivo/image/RasterImage.h"
#include "tests/image/AllocationRecorder.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

using namespace std::string_literals;

// Byte i is i * 7 + 3 modulo 256, so Ramp(3) is 3, 10, 17. Neighbouring bytes differ and the
// pattern repeats only after 256 bytes, so pixels read from a wrong offset show up.
std::string Ramp(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i * 7 + 3));
  return bytes;
}

// A file is a header and a body; a loaded image holds the body's first
// bytesPerPixel * width * height bytes.
struct PnmCase {
  std::string name;
  // A std::string and not a char pointer, because the ZeroByte case has a zero byte inside its
  // header.
  std::string header;
  // May hold more than the picture needs, as in TrailingBytesIgnored, or less, in which case the
  // load must fail.
  std::string body;
  bool loads;
  Layout layout;  // after the call, loaded or not
};

// gtest uses this to show the parameter; without it a failure would print the raw bytes of the
// struct.
void PrintTo(const PnmCase &c, std::ostream *out) { *out << c.name; }

constexpr Layout Grey(int width, int height) { return {width, height, eGray8, 1}; }
constexpr Layout Colour(int width, int height) { return {width, height, eRGB24Interleaved, 3}; }
// Failed after the magic: type and bytesPerPixel are the magic's, the
// dimensions are those of the tokens read so far.
constexpr Layout GreyMagic() { return Grey(kOldLayout.width, kOldLayout.height); }

// Pairs of rows mark the limits. The value 2 is read from a token of 15 characters but refused
// from one of 16. The maximum is compared as a number, so 0255 passes while 15 and 65535 fail.
// 4294967298 is 2^32 + 2 and would pass as 2 if it were cut to 32 bits. 100000 x 10000 in colour
// needs 3,000,000,000 bytes, more than the 2,147,483,647 that 31 bits can count. Sizes that are
// zero, negative or too large are refused only after both numbers are in the record, hence their
// layouts.
const PnmCase kCases[] = {
    {"Grey", "P5\n4 2\n255\n", Ramp(8), true, Grey(4, 2)},
    {"Colour", "P6\n2 3\n255\n", Ramp(18), true, Colour(2, 3)},
    {"CommentAfterMagic", "P5\n# made by hand\n4 2\n255\n", Ramp(8), true, Grey(4, 2)},
    {"TwoCommentLines", "P5\n# one\n# two\n4 2\n255\n", Ramp(8), true, Grey(4, 2)},
    {"CommentBeforeEveryToken", "P6 #a\n2 #b\n1 #c\n255 ", Ramp(6), true, Colour(2, 1)},
    {"CommentWithoutText", "P5\n#\n1 1\n255\n", "x", true, Grey(1, 1)},
    {"WidthLongerThanHeight", "P5\n1024 3\n255\n", Ramp(3072), true, Grey(1024, 3)},
    {"SeparatorsMixed", "P5 \r\n 3\r\r2  \n255\r", Ramp(6), true, Grey(3, 2)},
    // The carriage return ends the token; the line feed is the first pixel.
    {"CarriageReturnLineFeed", "P5\n2 1\n255\r", "\nX", true, Grey(2, 1)},
    {"PixelBytesLookLikeHeader", "P5\n3 1\n255\n", "# 5", true, Grey(3, 1)},
    {"TrailingBytesIgnored", "P5\n2 1\n255\n", "abcdef", true, Grey(2, 1)},
    // The decimal conversion skips white space and stops at other characters.
    {"TabBeforeNumber", "P5\n\t2 1\n255\n", "ab", true, Grey(2, 1)},
    {"PlusSign", "P5\n+2 1\n255\n", "ab", true, Grey(2, 1)},
    {"LettersAfterNumber", "P5\n2px 1\n255\n", "ab", true, Grey(2, 1)},
    {"FifteenCharacterToken", "P5\n000000000000002 1\n255\n", "ab", true, Grey(2, 1)},

    {"MaxValue65535", "P5\n2 1\n65535\n", Ramp(4), false, Grey(2, 1)},
    {"MaxValue15", "P6\n2 1\n15\n", Ramp(6), false, Colour(2, 1)},
    {"MaxValue0255", "P5\n2 1\n0255\n", "ab", true, Grey(2, 1)},
    {"MaxValueMissing", "P5\n2 1\n\n", "ab", false, Grey(2, 1)},
    {"SixteenCharacterToken", "P5\n0000000000000002 1\n255\n", "ab", false, GreyMagic()},
    {"TokenWithoutDigits", "P5\nwide 1\n255\n", "ab", false, GreyMagic()},
    {"EmptyTokenAfterComment", "P5\n# c\n\n2 1\n255\n", "ab", false, GreyMagic()},
    {"NumberOutside32Bits", "P5\n4294967298 1\n255\n", "ab", false, GreyMagic()},
    {"NegativeWidth", "P5\n-2 1\n255\n", "ab", false, Grey(-2, 1)},
    {"NegativeHeight", "P6\n2 -1\n255\n", "ab", false, Colour(2, -1)},
    {"WidthZero", "P5\n0 4\n255\n", "ab", false, Grey(0, 4)},
    {"HeightZero", "P6\n4 0\n255\n", "ab", false, Colour(4, 0)},
    {"WidthAbsurd", "P5\n16777217 1\n255\n", "ab", false, Grey(16777217, 1)},
    {"ByteCountOver31Bits", "P6\n100000 10000\n255\n", "ab", false, Colour(100000, 10000)},
    {"HugeButShort", "P6\n20000 20000\n255\n", Ramp(100), false, Colour(20000, 20000)},
    {"PixelsOneByteShort", "P6\n2 2\n255\n", Ramp(11), false, Colour(2, 2)},
    {"PixelsMissing", "P5\n2 2\n255\n", "", false, Grey(2, 2)},

    // End of file inside the header.
    {"EndAfterMagic", "P5", "", false, GreyMagic()},
    {"EndInSeparators", "P5\n  \r\n", "", false, GreyMagic()},
    {"EndInComment", "P5\n# no line feed", "", false, GreyMagic()},
    {"EndAfterComment", "P5\n# comment\n", "", false, GreyMagic()},
    {"EndInWidth", "P5\n12", "", false, GreyMagic()},
    {"EndInMaxValue", "P5\n2 1\n25", "", false, Grey(2, 1)},
    {"EndRightAfterMaxValue", "P5\n2 1\n255", "", false, Grey(2, 1)},

    // Magic bytes: the record keeps its old layout.
    {"EmptyFile", "", "", false, kOldLayout},
    {"OnlyP", "P", "", false, kOldLayout},
    {"AsciiGrey", "P2\n2 1\n255\n", "1 2", false, kOldLayout},
    {"AsciiColour", "P3\n1 1\n255\n", "1 2 3", false, kOldLayout},
    {"Bitmap", "P4\n8 1\n", "a", false, kOldLayout},
    {"LowerCaseP", "p5\n2 1\n255\n", "ab", false, kOldLayout},
    {"NoP", "Q5\n2 1\n255\n", "ab", false, kOldLayout},
    {"SpaceBeforeMagic", " P5\n2 1\n255\n", "ab", false, kOldLayout},
    {"ZeroByte", "P\0\n2 1\n255\n"s, "ab", false, kOldLayout},
};

class PnmRead : public ImageFileTest, public ::testing::WithParamInterface<PnmCase> {};

TEST_P(PnmRead, GivesTheRecordItsState) {
  const PnmCase &c = GetParam();
  // The same name serves P5 and P6 content, since LoadPnm tells them apart by the magic.
  const std::string path = WriteFile("image.ppm", c.header + c.body);
  CRasterImage image;
  MakeOld(image);
  // Made after MakeOld, so that the old image's buffer is not counted and only the requests of
  // LoadPnm are.
  CArrayAllocationRecorder allocations;
  ASSERT_EQ(image.LoadPnm(path.c_str()), c.loads);
  EXPECT_EQ(LayoutOf(image), c.layout);
  if (c.loads) {
    // Only rows that load get here, so the product stays small: the largest, Grey(1024, 3), gives
    // 3072.
    const std::size_t count = static_cast<std::size_t>(c.layout.bytesPerPixel * c.layout.width * c.layout.height);
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_EQ(PixelBytes(image), Bytes(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(count)));
    EXPECT_EQ(allocations.Count(), 1);
    // The buffer is one byte longer than the pixels: 9 bytes for the 4 x 2 grey case.
    EXPECT_EQ(allocations.FirstSize(), count + 1);
  } else {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_FALSE(image.ownsPixels);
    // The reader must notice a short file before it asks for memory. Otherwise HugeButShort, with
    // 100 pixel bytes, would request 1,200,000,001 bytes.
    EXPECT_EQ(allocations.Count(), 0) << "largest request " << allocations.LargestSize();
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, PnmRead, ::testing::ValuesIn(kCases), CaseName());

TEST(PnmFixture, CommentedFilesGiveTheirPictures) {
  struct Fixture {
    const char *file;
    Layout layout;
  };
  for (const Fixture &f : {Fixture{"rgb7x5_comments.ppm", Colour(7, 5)}, Fixture{"grey17x16_comment.pgm", Grey(17, 16)},
                           Fixture{"rgb7x5.ppm", Colour(7, 5)}}) {
    CRasterImage image;
    ASSERT_TRUE(image.LoadPnm(DataPath(f.file).c_str())) << f.file;
    EXPECT_EQ(LayoutOf(image), f.layout) << f.file;
    const std::size_t count = static_cast<std::size_t>(f.layout.bytesPerPixel * f.layout.width * f.layout.height);
    // The pixels end a PNM file, so the expected bytes come from its tail by count alone, without
    // parsing the comments: 105 bytes for 7 x 5 in colour, 272 for 17 x 16 in grey.
    EXPECT_EQ(PixelBytes(image), TrailingBytes(DataPath(f.file), count)) << f.file;
  }
}

TEST(PnmFixture, MissingFileKeepsTheLayout) {
  CRasterImage image;
  MakeOld(image);
  EXPECT_FALSE(image.LoadPnm(DataPath("no_such_file.ppm").c_str()));
  // Even a file that cannot be opened costs the record its old buffer; only the layout survives.
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(LayoutOf(image), kOldLayout);
}

}  // namespace
