// What the writers refuse, with a clear reason and nothing left behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

// Asks the writers for output they must refuse, then checks the reason and what is left in the
// folder. WriteRefusal runs its table through WriteImage, whose returned text is empty on success
// and otherwise holds the reason. The CodecFiles tests cover the neighbouring rules: an explicit
// format against the ending, a target to be kept, and a row stream that fails after its first row.
struct RefusalCase {
  const char *name;
  Picture picture;
  const char *fileName;
  CodecFormat format;
  // 0 asks for no particular depth, so such a row is refused for another reason than its bits.
  int bits;
  TiffCompression compression;
  const char *reason;  // a part of the failure text
};
void PrintTo(const RefusalCase &c, std::ostream *out) { *out << c.name; }

constexpr auto kAuto = CodecFormat::eAuto;
constexpr auto kTiffDefault = TiffCompression::eDefault;

const RefusalCase kCases[] = {
    {"grey picture as PBM", Picture::eGrey, "out.pbm", kAuto, 0, kTiffDefault, "binary image"},
    {"grey picture as 1-bit PNG", Picture::eGrey, "out.png", kAuto, 1, kTiffDefault, "binary image"},
    {"grey picture as 1-bit TIFF", Picture::eGrey, "out.tif", kAuto, 1, kTiffDefault, "binary image"},
    {"colour picture as PBM", Picture::eColour, "out.pbm", kAuto, 0, kTiffDefault, "colour image"},
    {"colour picture as PGM", Picture::eColour, "out.pgm", kAuto, 0, kTiffDefault, "colour image"},
    {"G4 for 8-bit grey", Picture::eGrey, "out.tif", kAuto, 0, TiffCompression::eG4, "1-bit"},
    {"1 bit in BMP", Picture::eBinary, "out.bmp", kAuto, 1, kTiffDefault, "8 bits"},
    {"8 bits in PBM", Picture::eBinary, "out.pbm", kAuto, 8, kTiffDefault, "1 bit"},
    {"unknown ending", Picture::eGrey, "out.gif", kAuto, 0, kTiffDefault, "unknown file ending"},
    {"no ending", Picture::eGrey, "out", kAuto, 0, kTiffDefault, "unknown file ending"},
    {"JPEG asked for", Picture::eGrey, "out.jpg", CodecFormat::eJpeg, 0, kTiffDefault, "not written"},
};

using CodecFiles = ImageFileTest;

class WriteRefusal : public ImageFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WriteRefusal, NamesTheReasonAndWritesNothing) {
  const RefusalCase &c = GetParam();
  const CodecFormat format = WritableFormatOfName(c.fileName);
  // eAuto must not be skipped: a name without a known ending belongs to no format the build could
  // lack, and its refusal is what the row tests.
  if (format != CodecFormat::eAuto && !CanWriteFormat(format)) {
    GTEST_SKIP() << NameOf(format) << " files are not written by this build";
  }
  const auto image = MakePicture(c.picture, 9, 4, 5);
  WriteOptions options;
  options.format = c.format;
  options.bits = c.bits;
  options.tiffCompression = c.compression;
  const std::string failure = WriteImage(*image, PathOf(c.fileName), options);
  // Matching a part of the text leaves the rest of the wording free to change.
  EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
  // The test puts nothing in the folder itself, so this catches a half-written or temporary file
  // as well as the target.
  EXPECT_TRUE(FolderEntries(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, WriteRefusal, ::testing::ValuesIn(kCases), kivotest::CaseName());

TEST_F(CodecFiles, ExplicitFormatOverridesTheEndingAndAnyCaseIsAccepted) {
  const auto image = MakePicture(Picture::eBinary, 10, 3, 6);
  WriteOptions options;
  options.format = CodecFormat::ePbm;
  ASSERT_EQ(WriteImage(*image, PathOf("result.data"), options), "");
  // A packed PBM starts with "P4", so the second byte tells that the format came from the options
  // and not from the ending.
  EXPECT_EQ(ReadWholeFile(PathOf("result.data"))[1], '4');
  ASSERT_EQ(WriteImage(*image, PathOf("result.PGM"), {}), "");
  CRasterImage readBack;
  ASSERT_EQ(ReadImage(PathOf("result.PGM"), readBack), "");
  EXPECT_EQ(PixelBytes(readBack), PixelBytes(*image));
}

TEST_F(CodecFiles, AKeptTargetIsNotReplaced) {
  const auto image = MakePicture(Picture::eGrey, 4, 4, 7);
  WriteFile("taken.bmp", Bytes{'o', 'l', 'd'});
  WriteOptions options;
  options.existing = ExistingTarget::eKeep;
  EXPECT_EQ(WriteImage(*image, PathOf("taken.bmp"), options), "file exists");
  EXPECT_EQ(ReadWholeFile(PathOf("taken.bmp")), (Bytes{'o', 'l', 'd'}));
  // The full listing also shows that no temporary file stayed beside the old one.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"taken.bmp"}));
}

// A binary row stream refuses a row that is not binary, and the file is
// not left behind.
TEST_F(CodecFiles, BinaryRowStreamRefusesAGreyRow) {
  std::string failure;
  // The layout is 4 wide and 2 high, with the flag that promises binary rows.
  auto sink = OpenRowSink(PathOf("rows.pbm"), {4, 2, eGray8, true}, {}, failure);
  ASSERT_NE(sink, nullptr) << failure;
  // The 7 is neither 0 nor 255, which alone makes the second row unacceptable.
  const unsigned char binary[4] = {0, 255, 255, 0}, grey[4] = {0, 255, 7, 0};
  EXPECT_TRUE(sink->WriteRow(binary));
  EXPECT_FALSE(sink->WriteRow(grey));
  // The failure sticks: Finish reports it although both rows were handed over.
  EXPECT_FALSE(sink->Finish());
  EXPECT_NE(sink->Failure().find("binary"), std::string::npos);
  // The sink goes before the folder is listed, since its clean-up may come as late as its
  // destruction.
  sink.reset();
  EXPECT_TRUE(FolderEntries(folder).empty());
}

}  // namespace
