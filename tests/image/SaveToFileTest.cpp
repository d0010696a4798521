/*
 * Saves images with SaveToFile and judges the outcome from outside: the return value, the bytes on
 * disk, the text on standard output and the entries left in the fixture's folder. The round trip
 * reads each file back through LoadFromFile, while the header tests look at raw bytes, so that a
 * mistake shared by writer and reader still shows. The refusal tests break one property of a call
 * at a time and expect a fixed reason. Listing the folder after a call also catches temporary
 * files left beside the target or in place of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "kivo/image/SaveToFile.h"
#include "tests/image/ImageFileTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"

namespace {

struct RoundTripCase {
  WriterCase format;
  int width;
  int height;
  // Must differ from case to case, since GoogleTest rejects duplicate names within a suite.
  std::string name;
};

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  std::vector<int> widths;
  // Widths 1 to 4 already need every possible BMP padding for colour: rows of 3, 6, 9 and 12 bytes
  // take 1, 2, 3 and 0 bytes to reach a multiple of 4.
  for (int w = 1; w <= 17; ++w) widths.push_back(w);
  widths.insert(widths.end(), {31, 640});
  for (const WriterCase &format : WritableCases()) {
    for (const int width : widths) {
      // Heights vary with the width, so that row order errors show in
      // images of one row as well as of several.
      const int height = width == 640 ? 480 : 1 + width % 4;
      // Adding 1 to the ending skips its dot, which GoogleTest does not allow in a test name.
      // Width 5 has height 1 + 5 % 4 = 2, so a .bmp case is called bmp, then the type's name, then
      // 5x2.
      cases.push_back({format, width, height,
                       std::string(format.ending + 1) + TypeName(format.type) + std::to_string(width) + "x" +
                           std::to_string(height)});
    }
  }
  return cases;
}

class SaveToFileRoundTrip : public ImageFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SaveToFileRoundTrip, ReadsBackTheSameSizeTypeAndBytes) {
  const RoundTripCase &c = GetParam();
  // The last argument depends on the width alone, so a failing case gets the same pixels when it
  // is run again.
  const auto image = RandomImage(c.width, c.height, c.format.type, static_cast<std::uint32_t>(c.width * 977));
  const std::string path = (folder / (std::string("out") + c.format.ending)).string();
  // A successful save has to be silent, so the capture starts before the call.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(SaveToFile(*image, path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  CRasterImage loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
  // The files hold colour as interleaved pixels, so a planar image comes back as
  // eRGB24Interleaved. Type and bytes are therefore compared with the converted form and not with
  // the image that was saved.
  const ImageType readType = c.format.type == eGray8 ? eGray8 : eRGB24Interleaved;
  EXPECT_EQ(LayoutOf(loaded), (Layout{c.width, c.height, readType, BytesPerPixelOf(readType)}));
  EXPECT_EQ(PixelBytes(loaded), ExpectedReadBack(*image));
  // Exactly one entry: the output is there under its own name and no temporary file remains.
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{std::string("out") + c.format.ending});
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndWidth, SaveToFileRoundTrip, ::testing::ValuesIn(RoundTripCases()), CaseName());

// Reads four bytes, lowest first: 0x36, 0x04, 0, 0 give 0x436 = 1078. The top byte is widened
// before its shift, because as an int a value of 128 or more would run into the sign bit. There is
// no bounds check, so offset + 3 must lie within the file.
std::uint32_t U32At(const Bytes &file, std::size_t offset) {
  return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 | std::uint32_t{file[offset + 3]} << 24;
}

// The classic layout that other programs expect: 54 header bytes, a grey
// palette for 8 bits, bottom-up rows padded with zeros to 4 bytes.
TEST_F(ImageFileTest, BitmapHasTheClassicLayout) {
  // Width 5 makes both types need padding: 5 grey bytes grow to 8, and 15 colour bytes to 16.
  for (const ImageType type : {eGray8, eRGB24Interleaved}) {
    const auto image = RandomImage(5, 3, type, 7);
    const std::string path = (folder / "classic.bmp").string();
    ASSERT_TRUE(SaveToFile(*image, path.c_str()));
    const Bytes file = ReadWholeFile(path);
    const bool grey = type == eGray8;
    // The grey palette has 256 entries of 4 bytes, which moves the pixels from 54 to 54 + 1024 =
    // 1078.
    const std::size_t offset = grey ? 1078 : 54;
    const std::size_t stride = grey ? 8 : 16;
    SCOPED_TRACE(TypeName(type));
    // An ASSERT, because the reads below index up to the last byte. The sizes are 1078 + 24 = 1102
    // for grey and 54 + 48 = 102 for colour.
    ASSERT_EQ(file.size(), offset + 3 * stride);
    // The fields checked from here are file size, pixel offset, info header size, height, bits per
    // pixel and compression, where 0 means none.
    EXPECT_EQ(U32At(file, 2), file.size());
    EXPECT_EQ(U32At(file, 10), offset);
    EXPECT_EQ(U32At(file, 14), 40u);
    EXPECT_EQ(U32At(file, 22), 3u);  // positive height: bottom-up
    EXPECT_EQ(file[28], grey ? 8 : 24);
    EXPECT_EQ(U32At(file, 30), 0u);
    if (grey) {
      // A grey entry repeats i in blue, green and red and leaves the fourth byte 0, so entry 128
      // reads as 0x808080.
      for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(U32At(file, 54 + 4 * i), i * 0x010101u) << "entry " << i;
    }
    // The first file row is the picture's bottom row; padding is 0.
    const std::size_t pixelBytes = grey ? 5 : 15;
    // Rows in memory run top-down without padding, so the last of the three starts after two full
    // rows.
    const unsigned char *bottom = image->pixels + 2 * pixelBytes;
    // BMP stores colour as blue, green, red. The first file byte is thus the third byte of the RGB
    // pixel, while a grey byte is stored unchanged.
    EXPECT_EQ(file[offset], grey ? bottom[0] : bottom[2]);
    for (std::size_t row = 0; row < 3; ++row) {
      for (std::size_t pad = pixelBytes; pad < stride; ++pad) EXPECT_EQ(file[offset + row * stride + pad], 0);
    }
  }
}

// Also shows that endings in capitals are accepted. The header has 3 + 4 + 4 = 11 characters,
// followed by 3 * 2 = 6 grey bytes or 18 colour bytes with nothing between or after them.
TEST_F(ImageFileTest, PnmHeaderIsMinimal) {
  const auto grey = RandomImage(3, 2, eGray8, 1);
  const auto colour = RandomImage(3, 2, eRGB24Planar, 2);
  const std::string pgm = (folder / "a.PGM").string();
  const std::string ppm = (folder / "a.PPM").string();
  ASSERT_TRUE(SaveToFile(*grey, pgm.c_str()));
  ASSERT_TRUE(SaveToFile(*colour, ppm.c_str()));
  const Bytes pgmBytes = ReadWholeFile(pgm);
  const Bytes ppmBytes = ReadWholeFile(ppm);
  EXPECT_EQ(std::string(pgmBytes.begin(), pgmBytes.begin() + 11), "P5\n3 2\n255\n");
  EXPECT_EQ(pgmBytes.size(), 11u + 6);
  EXPECT_EQ(std::string(ppmBytes.begin(), ppmBytes.begin() + 11), "P6\n3 2\n255\n");
  EXPECT_EQ(ppmBytes.size(), 11u + 18);
}

// Images and names that cannot be written: one line, false, no file.
struct RefusedCase {
  const char *name;
  const char *fileName;
  int width;
  int height;
  ImageType type;
  // What the test does to the image once it is constructed; kNormal leaves it as it is, for cases
  // where the name, size or type is the reason.
  enum { kNormal, kNoPixels, kWrongBytesPerPixel, kBadType } damage;
  // Compared word for word with the end of the printed line, so a change of wording in the writer
  // has to be made here too.
  const char *reason;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

class SaveToFileRefusal : public ImageFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveToFileRefusal, PrintsOneLineAndWritesNothing) {
  const RefusedCase &c = GetParam();
  CRasterImage image(c.width, c.height, c.type);
  unsigned char spare[4] = {};
  switch (c.damage) {
    case RefusedCase::kNormal:
      break;
    case RefusedCase::kNoPixels:
      image.FreePixels();
      break;
    case RefusedCase::kWrongBytesPerPixel:
      // A 4 x 4 colour image holds 48 bytes but now claims 16, so size and type contradict each
      // other.
      image.bytesPerPixel = 1;
      break;
    case RefusedCase::kBadType:
      // The image's own buffer is released before the pointer is overwritten. The pointer to spare
      // is not null, so the refusal must come from the type and not from missing pixels.
      image.FreePixels();
      image.type = 7;
      image.pixels = spare;
      break;
  }
  const std::string path = (folder / c.fileName).string();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SaveToFile(image, path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: cannot write " + path + ": " + c.reason + "\n");
  EXPECT_TRUE(FolderEntries(folder).empty());
  // spare is on the stack, so the pointer is cleared before the image's destructor runs.
  if (c.damage == RefusedCase::kBadType) image.pixels = nullptr;
}

// Endings count in all lower or all upper case, hence out.Pgm is refused. The case with the bad
// type is 1 x 1, which keeps it within the four spare bytes.
const RefusedCase kRefusedCases[] = {
    {"UnknownEnding", "out.png", 4, 4, eGray8, RefusedCase::kNormal,
     "unknown file ending (expected .bmp, .pgm or .ppm)"},
    {"MixedCaseEnding", "out.Pgm", 4, 4, eGray8, RefusedCase::kNormal,
     "unknown file ending (expected .bmp, .pgm or .ppm)"},
    {"NoPixels", "out.pgm", 4, 4, eGray8, RefusedCase::kNoPixels, "the image has no pixels"},
    {"WidthZero", "out.bmp", 0, 4, eGray8, RefusedCase::kNormal, "the image has a size of 0"},
    {"HeightZero", "out.ppm", 4, 0, eRGB24Interleaved, RefusedCase::kNormal, "the image has a size of 0"},
    {"BytesPerPixelDisagreesWithType", "out.ppm", 4, 4, eRGB24Interleaved, RefusedCase::kWrongBytesPerPixel,
     "the image has no valid pixel layout"},
    {"TypeOutsideTheThree", "out.bmp", 1, 1, eGray8, RefusedCase::kBadType, "the image has no valid pixel layout"},
    {"GreyAsPpm", "out.ppm", 4, 4, eGray8, RefusedCase::kNormal,
     "a grey image cannot be written as PPM (write PGM or BMP, or convert it to colour first)"},
    {"ColourAsPgm", "out.pgm", 4, 4, eRGB24Planar, RefusedCase::kNormal,
     "a colour image cannot be written as PGM (convert it to grey first)"},
};
INSTANTIATE_TEST_SUITE_P(Refused, SaveToFileRefusal, ::testing::ValuesIn(kRefusedCases), CaseName());

TEST_F(ImageFileTest, MissingFolderFailsWithOneLineAndNoFile) {
  const auto image = RandomImage(4, 4, eGray8, 3);
  const std::string path = (folder / "missing" / "out.pgm").string();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SaveToFile(*image, path.c_str()));
  const std::string line = testing::internal::GetCapturedStdout();
  // Only the start of the line is fixed here; what follows the folder is left open. The count of
  // line ends then makes sure that it is still a single line.
  EXPECT_EQ(line.rfind("error: cannot write " + path + ": cannot create a file in ", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(ImageFileTest, ReplacesAnExistingFileUnlessAskedToKeepIt) {
  const auto first = RandomImage(4, 4, eGray8, 4);
  const auto second = RandomImage(4, 4, eGray8, 5);
  const std::string path = (folder / "out.pgm").string();
  ASSERT_TRUE(SaveToFile(*first, path.c_str()));
  const Bytes firstBytes = ReadWholeFile(path);

  std::string failure;
  // With eKeep the second save must fail and leave the first file's bytes untouched; the reason
  // comes back in failure.
  EXPECT_FALSE(SaveToFile(*second, path.c_str(), ExistingTarget::eKeep, failure));
  EXPECT_EQ(failure, "file exists");
  EXPECT_EQ(ReadWholeFile(path), firstBytes);

  // The same call with eReplace succeeds, and reading back the second image's pixels proves that
  // the content was exchanged.
  EXPECT_TRUE(SaveToFile(*second, path.c_str(), ExistingTarget::eReplace, failure));
  CRasterImage loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
  EXPECT_EQ(PixelBytes(loaded), ExpectedReadBack(*second));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"out.pgm"});
}

// eReplace covers regular files only: a folder of that name makes the save fail, stays a folder,
// and gets no temporary file beside it.
TEST_F(ImageFileTest, FolderAtTheTargetNameIsNotReplaced) {
  const auto image = RandomImage(4, 4, eGray8, 6);
  std::filesystem::create_directory(folder / "taken.pgm");
  std::string failure;
  EXPECT_FALSE(SaveToFile(*image, (folder / "taken.pgm").string().c_str(), ExistingTarget::eReplace, failure));
  EXPECT_EQ(failure, "not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.pgm"));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"taken.pgm"});
}

}  // namespace

// The message puts "(no name)" where the path would stand. The image itself can be written, so the
// null name is the sole reason for the refusal.
TEST_F(ImageFileTest, NullFileNameIsRefusedWithOneLine) {
  const auto image = RandomImage(4, 4, eGray8, 7);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SaveToFile(*image, nullptr));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: cannot write (no name): no file name\n");
  EXPECT_TRUE(FolderEntries(folder).empty());
}
