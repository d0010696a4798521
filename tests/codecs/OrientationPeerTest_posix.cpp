// The orientation table against ImageMagick's -auto-orient: the same size
// and pixels (JPEG within the 2 levels of the other JPEG peer tests).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/OrientationCases.h"
#include "tests/codecs/OrientedFiles.h"
#include "tests/image/ShellCommand.h"
#include "tests/support/CaseNames.h"

namespace {

class OrientedAsImageMagick : public ImageFileTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientedAsImageMagick, ShowsTheSamePicture) {
  if (!HavePrograms("convert")) GTEST_SKIP() << "ImageMagick is not installed: no -auto-orient to compare with";
  // The same cases drive the test against computed pictures, so here only the peer's view of the
  // file is new.
  const OrientedFile file = MakeOrientedFile(GetParam());
  const std::string path = WriteFile(file.name, file.bytes);
  CRasterImage image;
  ASSERT_EQ(ReadImage(path, image), "");
  bool ok = false;
  // %w and %h are taken after the turn, so a 13 x 6 page with orientation 6 must print 6x13.
  const std::string size = RunShell("convert '" + path + "' -auto-orient -format '%wx%h' info:", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(size, std::to_string(image.width) + "x" + std::to_string(image.height));
  const bool grey = image.type == eGray8;
  // The channel count follows the picture just read, so that both sides hold the same number of
  // samples.
  const std::string peer = RunShell("convert '" + path + "' -auto-orient -depth 8 " + (grey ? "gray:-" : "rgb:-"), ok);
  ASSERT_TRUE(ok);
  const Bytes mine = PixelBytes(image);
  // Sizes must match first, because LargestDifference stops at the shorter run and would miss lost
  // rows.
  ASSERT_EQ(mine.size(), peer.size());
  // TIFF pages here are uncompressed and must match exactly.
  EXPECT_LE(LargestDifference(mine, peer), file.name == "oriented.jpg" ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OrientedAsImageMagick, ::testing::ValuesIn(AllOrientations()), kivotest::CaseName());

}  // namespace
