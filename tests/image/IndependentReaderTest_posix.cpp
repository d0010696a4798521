// Files written by the writers, read by another program (ImageMagick): its
// idea of size, depth and pixels must match what was written.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kivo/image/SaveToFile.h"
#include "tests/image/ImageFileTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/image/ShellCommand.h"

namespace {

class IndependentReader : public ImageFileTest, public ::testing::WithParamInterface<WriterCase> {
 protected:
  void SetUp() override {
    ImageFileTest::SetUp();
    if (!HavePrograms("convert identify")) {
      // Skipping in SetUp also keeps the test body from running, so no command is tried without
      // the programs.
      GTEST_SKIP() << "ImageMagick is not installed";
    }
  }
};

TEST_P(IndependentReader, SeesTheSizeAndPixelsWritten) {
  const WriterCase &c = GetParam();
  // 13 columns: every BMP row is padded.
  const auto image = RandomImage(13, 7, c.type, 21);
  const std::string path = (folder / (std::string("written") + c.ending)).string();
  ASSERT_TRUE(SaveToFile(*image, path.c_str()));

  bool ok = false;
  const std::string size = RunShell("identify -format '%w %h %z' '" + path + "'", ok);
  ASSERT_TRUE(ok) << size;
  EXPECT_EQ(size, "13 7 8");
  // The raw formats gray and rgb have no header: at depth 8 they are one or three bytes per pixel,
  // so 13 x 7 gives 91 or 273 bytes, in the order that ExpectedReadBack uses.
  const char *raw = c.type == eGray8 ? "gray" : "rgb";
  const std::string pixels = RunShell("convert '" + path + "' -depth 8 " + raw + ":-", ok);
  ASSERT_TRUE(ok);
  const Bytes expected = ExpectedReadBack(*image);
  EXPECT_EQ(Bytes(pixels.begin(), pixels.end()), expected);
}

// gtest allows only letters, digits and underscores in these labels, so ending + 1 skips the dot:
// ".bmp" with eGray8 becomes "bmpGrey". The type keeps the three ".bmp" cases apart, as labels
// must be unique.
std::string CaseLabel(const ::testing::TestParamInfo<WriterCase> &info) {
  return std::string(info.param.ending + 1) + TypeName(info.param.type);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, IndependentReader, ::testing::ValuesIn(WritableCases()), CaseLabel);

}  // namespace
