// Orientation tags: the eight orientations of a JPEG Exif block (either
// byte order) and of TIFF pages (grey, colour, colour in planes) read
// upright by default and as stored without autoOrient, in every build; the
// whole-picture orientations refused beyond the memory budget; damaged
// Exif blocks and directory chains ignored safely; page counts probed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/OrientationCases.h"
#include "tests/codecs/OrientedFiles.h"
#include "tests/support/CaseNames.h"

namespace {

// A picture as plain bytes, easy to mirror, flip and transpose.
struct Grid {
  int width = 0;
  int height = 0;
  int channels = 1;
  Bytes bytes;
  bool operator==(const Grid &other) const {
    return width == other.width && height == other.height && channels == other.channels && bytes == other.bytes;
  }
};
void PrintTo(const Grid &grid, std::ostream *out) { *out << grid.width << "x" << grid.height << "x" << grid.channels; }

Grid GridOf(const CRasterImage &image) { return {image.width, image.height, image.bytesPerPixel, PixelBytes(image)}; }

enum class Step { eMirror, eFlip, eTranspose };

Grid Apply(Step step, const Grid &in) {
  Grid out = in;
  if (step == Step::eTranspose) std::swap(out.width, out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int fromX = x, fromY = y;
      if (step == Step::eMirror) fromX = in.width - 1 - x;
      if (step == Step::eFlip) fromY = in.height - 1 - y;
      if (step == Step::eTranspose) std::swap(fromX, fromY);
      for (int c = 0; c < in.channels; ++c) {
        out.bytes[(static_cast<std::size_t>(y) * out.width + x) * in.channels + c] =
            in.bytes[(static_cast<std::size_t>(fromY) * in.width + fromX) * in.channels + c];
      }
    }
  }
  return out;
}

// What a viewer shows of the stored picture for each orientation.
Grid Shown(const Grid &stored, int orientation) {
  static const std::vector<Step> kSteps[9] = {{},
                                              {},
                                              {Step::eMirror},
                                              {Step::eMirror, Step::eFlip},
                                              {Step::eFlip},
                                              {Step::eTranspose},
                                              {Step::eTranspose, Step::eMirror},
                                              {Step::eTranspose, Step::eMirror, Step::eFlip},
                                              {Step::eTranspose, Step::eFlip}};
  Grid shown = stored;
  for (const Step step : kSteps[orientation]) shown = Apply(step, shown);
  return shown;
}

class OrientedFiles : public ImageFileTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientedFiles, ReadUprightByDefaultAndAsStoredWithout) {
  const OrientationCase &c = GetParam();
  if (c.container == Container::eTiffColourPlanes && DecodedByWic()) {
    GTEST_SKIP() << "Wine's imaging component refuses TIFF colour planes (libtiff's converted path is tested here)";
  }
  const std::unique_ptr<CRasterImage> picture = StoredPicture(c);
  ASSERT_NE(picture, nullptr);
  const Grid stored = GridOf(*picture);
  const OrientedFile file = MakeOrientedFile(c);
  const std::string path = WriteFile(file.name, file.bytes);
  CRasterImage image;
  ImageMetadata metadata;
  ASSERT_EQ(ReadImage(path, image, {}, &metadata), "");
  EXPECT_EQ(metadata.orientation, c.orientation);
  EXPECT_EQ(GridOf(image), Shown(stored, c.orientation));

  ReadOptions asStored;
  asStored.autoOrient = false;
  ASSERT_EQ(ReadImage(path, image, asStored, &metadata), "");
  EXPECT_EQ(metadata.orientation, c.orientation);
  EXPECT_EQ(GridOf(image), stored);

  ImageProbe probe;
  ASSERT_EQ(ProbeImage(path, probe), "");
  EXPECT_EQ(probe.orientation, c.orientation);
  EXPECT_EQ(probe.pageCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OrientedFiles, ::testing::ValuesIn(AllOrientations()), kivotest::CaseName());

// Exif blocks that a careless parser would follow out of bounds or trust.
struct DamagedExifCase {
  const char *name;
  Bytes block;  // the APP1 segment's contents
};
void PrintTo(const DamagedExifCase &c, std::ostream *out) { *out << c.name; }

Bytes Exif(Bytes tiff) {
  Bytes block = {'E', 'x', 'i', 'f', 0, 0};
  block.insert(block.end(), tiff.begin(), tiff.end());
  return block;
}
Bytes Patched(Bytes bytes, std::size_t at, std::initializer_list<unsigned char> values) {
  for (const unsigned char value : values) bytes.at(at++) = value;
  return bytes;
}
// In ExifTiffStructure (little-endian): IFD0 at 8, its count at 8, the
// orientation entry at 22 (type at 24, count at 26, value at 30).
const Bytes kGood = ExifTiffStructure(6, false);

const DamagedExifCase kDamagedExif[] = {
    {"empty block", {}},
    {"only the signature", {'E', 'x', 'i', 'f', 0, 0}},
    {"header cut short", Exif({'I', 'I', 42, 0, 8})},
    {"no byte order", Exif(Patched(kGood, 0, {'I', 'M'}))},
    {"directory beyond the block", Exif(Patched(kGood, 4, {0xF0, 0xFF, 0, 0}))},
    {"directory offset negative as signed", Exif(Patched(kGood, 4, {0xFF, 0xFF, 0xFF, 0xFF}))},
    {"more entries than the block holds", Exif(Patched(kGood, 8, {0xFF, 0xFF}))},
    {"entries cut short", Exif(Bytes(kGood.begin(), kGood.begin() + 26))},
    {"orientation 0", Exif(Patched(kGood, 30, {0, 0}))},
    {"orientation 9", Exif(Patched(kGood, 30, {9, 0}))},
    {"orientation as text", Exif(Patched(kGood, 24, {2, 0}))},
    {"two orientations", Exif(Patched(kGood, 26, {2, 0, 0, 0}))},
    {"not Exif", Patched(Exif(kGood), 0, {'X'})},
};

class DamagedExif : public ImageFileTest, public ::testing::WithParamInterface<DamagedExifCase> {};

TEST_P(DamagedExif, IsIgnoredAndThePictureReadAsStored) {
  const Bytes jpeg = ReadWholeFile(DataPath("grey17x16_q100.jpg"));
  const std::string path = WriteFile("damaged.jpg", WithApp1(jpeg, GetParam().block));
  CRasterImage plain, image;
  ASSERT_EQ(ReadImage(jpeg.data(), jpeg.size(), plain), "");
  ImageMetadata metadata;
  ASSERT_EQ(ReadImage(path, image, {}, &metadata), "");
  EXPECT_EQ(metadata.orientation, 1);
  EXPECT_EQ(GridOf(image), GridOf(plain));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedExif, ::testing::ValuesIn(kDamagedExif), kivotest::CaseName());

class OrientationTags : public ImageFileTest {};

// Within a memory budget the rows of orientations 1 and 2 stream; the
// others need the whole picture, which a budget one byte too small refuses.
TEST_F(OrientationTags, WholePictureOrientationsNeedItInTheBudget) {
  if (DecodedByWic()) GTEST_SKIP() << "the imaging component decodes every picture whole, 4 bytes a pixel";
  const auto grey = MakePicture(Picture::eGrey, 64, 300, 3);
  const std::int64_t pictureBytes = 64 * 300;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const std::string path = WriteFile("budget.tif", UncompressedTiff({{grey.get(), orientation}}));
    ReadOptions options;
    options.memoryBudget = pictureBytes - 1;
    std::string failure;
    std::unique_ptr<CRowSource> source = OpenRowSource(path, options, failure);
    if (orientation <= 2) {
      EXPECT_NE(source, nullptr) << failure;
      continue;
    }
    EXPECT_EQ(source, nullptr) << orientation;
    EXPECT_NE(failure.find("upright (orientation " + std::to_string(orientation) + ") needs it whole"),
              std::string::npos)
        << failure;
    options.memoryBudget = pictureBytes;
    source = OpenRowSource(path, options, failure);
    EXPECT_NE(source, nullptr) << failure;
  }
}

// An APP1 block claiming more bytes than the file has: the tag parser stops
// at the end; the decoder then finds the file cut short.
TEST_F(OrientationTags, SegmentRunningPastTheEndIsNotFollowed) {
  const Bytes jpeg = ReadWholeFile(DataPath("grey17x16_q100.jpg"));
  Bytes cut = WithExifOrientation(jpeg, 6, false);
  cut.resize(20);
  ImageProbe probe;
  ASSERT_EQ(ProbeImage(WriteFile("cut.jpg", cut), probe), "");
  EXPECT_EQ(probe.format, CodecFormat::eJpeg);
  EXPECT_EQ(probe.orientation, 1);
}

// XMP and other APP1 blocks come before the Exif block in some files.
TEST_F(OrientationTags, ExifBlockAfterAnotherApp1BlockIsFound) {
  const Bytes jpeg = ReadWholeFile(DataPath("grey17x16_q100.jpg"));
  const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0};
  const std::string path = WriteFile("xmp.jpg", WithApp1(WithExifOrientation(jpeg, 8, true), xmp));
  ImageProbe probe;
  ASSERT_EQ(ProbeImage(path, probe), "");
  EXPECT_EQ(probe.orientation, 8);
}

// Pages of different sizes, kinds and orientations: counted, and each read
// upright with its own orientation.
TEST_F(OrientationTags, EachTiffPageHasItsOwnOrientation) {
  const auto grey = MakePicture(Picture::eGrey, 9, 4, 1);
  const auto colour = MakePicture(Picture::eColour, 5, 11, 2);
  const std::string path =
      WriteFile("pages.tif", UncompressedTiff({{grey.get(), 1}, {colour.get(), 6}, {grey.get(), 3}}));
  ImageProbe probe;
  ASSERT_EQ(ProbeImage(path, probe, 1), "");
  EXPECT_EQ(probe.format, CodecFormat::eTiff);
  EXPECT_EQ(probe.pageCount, 3);
  EXPECT_EQ(probe.orientation, 6);
  const int orientations[] = {1, 6, 3};
  const CRasterImage *stored[] = {grey.get(), colour.get(), grey.get()};
  for (int page = 0; page < 3; ++page) {
    ReadOptions options;
    options.page = page;
    CRasterImage image;
    ASSERT_EQ(ReadImage(path, image, options), "") << page;
    EXPECT_EQ(GridOf(image), Shown(GridOf(*stored[page]), orientations[page])) << page;
  }
}

// Pictures larger than a band of transposed rows, with widths and heights
// that are no multiple of it.
TEST_F(OrientationTags, LargerPicturesTurnInBands) {
  const auto grey = MakePicture(Picture::eGrey, 150, 131, 4);
  const auto colour = MakePicture(Picture::eColour, 97, 203, 5);
  for (const CRasterImage *stored : {grey.get(), colour.get()}) {
    for (int orientation = 2; orientation <= 8; ++orientation) {
      const std::string path = WriteFile("large.tif", UncompressedTiff({{stored, orientation}}));
      CRasterImage image;
      ASSERT_EQ(ReadImage(path, image), "");
      EXPECT_EQ(GridOf(image), Shown(GridOf(*stored), orientation)) << stored->width << " " << orientation;
    }
  }
}

// A directory chain that points back to its start is counted once round.
TEST_F(OrientationTags, DirectoryLoopEndsTheCount) {
  const auto grey = MakePicture(Picture::eGrey, 4, 3, 1);
  Bytes tiff = UncompressedTiff({{grey.get(), 1}, {grey.get(), 1}});
  // The last link (the file's last 4 bytes) back to the first directory.
  const Bytes first(tiff.begin() + 4, tiff.begin() + 8);
  std::copy(first.begin(), first.end(), tiff.end() - 4);
  ImageProbe probe;
  ASSERT_EQ(ProbeImage(WriteFile("loop.tif", tiff), probe), "");
  EXPECT_EQ(probe.pageCount, 2);
}

TEST_F(OrientationTags, ProbeOfOtherFilesAndFailures) {
  ImageProbe probe;
  EXPECT_EQ(ProbeImage(DataPath("rgb7x5_two_pages.tif"), probe), "");
  EXPECT_EQ(probe.pageCount, 2);
  EXPECT_EQ(ProbeImage(DataPath("grey17x16.png"), probe), "");
  EXPECT_EQ(probe.format, CodecFormat::ePng);
  EXPECT_EQ(probe.pageCount, 1);
  EXPECT_EQ(probe.orientation, 1);
  EXPECT_EQ(ProbeImage(WriteFile("empty.png", Bytes()), probe), "empty file");
  EXPECT_NE(ProbeImage(WriteFile("text.png", std::string_view("not an image")), probe).find("unknown image format"),
            std::string::npos);
  EXPECT_NE(ProbeImage(PathOf("missing.tif"), probe), "");
}

}  // namespace
