/*
 * Pins down how CRasterImage records its layout and looks after its pixel buffer, from
 * construction to release. For a known type a constructor allocates one byte more than the pixels
 * need and sets ownsPixels; when its last argument asks for the header only, it records the layout
 * and leaves pixels null. FreePixels and the destructor go by ownsPixels, so a borrowed buffer is
 * left alone. The recorder is created just before the code under test, so that earlier allocations
 * do not count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "kivo/image/RasterImage.h"
#include "tests/image/AllocationRecorder.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

TEST(RasterImage, EmptyRecordHoldsNothing) {
  CArrayAllocationRecorder allocations;
  {
    // The inner block destroys the image before the count is read, so the destructor is covered
    // too.
    CRasterImage image;
    EXPECT_EQ(LayoutOf(image), (Layout{0, 0, eGray8, 0}));
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_FALSE(image.ownsPixels);
  }
  EXPECT_EQ(allocations.Count(), 0);
}

struct SizingCase {
  const char *name;
  int width;
  int height;
  ImageType type;
  int bytesPerPixel;
  std::size_t allocated;  // 0: no buffer
};
void PrintTo(const SizingCase &c, std::ostream *out) { *out << c.name; }

class RasterImageSizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(RasterImageSizing, AllocatesOneByteMoreThanThePixels) {
  const SizingCase &c = GetParam();
  CArrayAllocationRecorder allocations;
  CRasterImage image(c.width, c.height, c.type);
  EXPECT_EQ(LayoutOf(image), (Layout{c.width, c.height, c.type, c.bytesPerPixel}));
  EXPECT_EQ(allocations.FirstSize(), c.allocated);
  EXPECT_EQ(image.ownsPixels, c.allocated != 0);
  EXPECT_EQ(image.pixels != nullptr, c.allocated != 0);
  if (c.allocated != 0) std::memset(image.pixels, 1, c.allocated);  // the sanitizer checks the whole range
}

// Colour needs 3 * 640 * 480 + 1 = 921601 bytes and grey 640 * 480 + 1 = 307201. A picture with a
// zero side still gets the one extra byte, and with it an owned, non-null buffer. A type outside
// the enum has 0 bytes per pixel and gets no buffer.
const SizingCase kSizingCases[] = {
    {"Planar640x480", 640, 480, eRGB24Planar, 3, 921601},
    {"Interleaved640x480", 640, 480, eRGB24Interleaved, 3, 921601},
    {"Grey640x480", 640, 480, eGray8, 1, 307201},
    {"WidthZero", 0, 5, eGray8, 1, 1},
    {"HeightZero", 5, 0, eRGB24Interleaved, 3, 1},
    {"TypeOutsideTheModel", 4, 4, static_cast<ImageType>(7), 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Sizes, RasterImageSizing, ::testing::ValuesIn(kSizingCases), CaseName());

TEST(RasterImage, HeaderOnlyRecordsTheLayoutWithoutABuffer) {
  CArrayAllocationRecorder allocations;
  CRasterImage image(640, 480, eRGB24Planar, true);
  EXPECT_EQ(LayoutOf(image), (Layout{640, 480, eRGB24Planar, 3}));
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_FALSE(image.ownsPixels);
  EXPECT_EQ(allocations.Count(), 0);
}

TEST(RasterImage, SizesOutsideTheDataModelAreNotAllocated) {
  // The first size needs 30,000,000,000 bytes, more than 31 bits can count. The second comes to
  // -16, which would be enormous as an unsigned size. Both must throw and not allocate some
  // wrapped amount.
  EXPECT_THROW(CRasterImage(100000, 100000, eRGB24Interleaved), std::bad_alloc);
  EXPECT_THROW(CRasterImage(-4, 4, eGray8), std::bad_alloc);
}

TEST(RasterImage, LayoutCopyTakesTheLayoutAndAFreshBuffer) {
  CRasterImage other(5, 3, eRGB24Interleaved);
  std::memset(other.pixels, 0x33, 5 * 3 * 3);
  CArrayAllocationRecorder allocations;
  CRasterImage copy(other, false);
  EXPECT_EQ(LayoutOf(copy), LayoutOf(other));
  EXPECT_TRUE(copy.ownsPixels);
  EXPECT_NE(copy.pixels, other.pixels);
  EXPECT_EQ(allocations.FirstSize(), 5u * 3 * 3 + 1);
  // Overwrites the whole new buffer, extra byte included. If the two records shared memory, the
  // last pixel byte of other would now be 0.
  std::memset(copy.pixels, 0, 5 * 3 * 3 + 1);
  EXPECT_EQ(other.pixels[5 * 3 * 3 - 1], 0x33);

  CRasterImage header(other, true);
  EXPECT_EQ(LayoutOf(header), LayoutOf(other));
  EXPECT_EQ(header.pixels, nullptr);
  EXPECT_FALSE(header.ownsPixels);
}

TEST(RasterImage, LayoutCopyTakesBytesPerPixelAsItIs) {
  CRasterImage other(5, 3, eRGB24Interleaved, true);
  // Made to disagree with the type, to show which of the two the copy goes by: the field gives 5 *
  // 3 * 1 + 1 = 16 bytes, the type would give 46.
  other.bytesPerPixel = 1;
  CArrayAllocationRecorder allocations;
  CRasterImage copy(other, false);
  EXPECT_EQ(copy.bytesPerPixel, 1);
  EXPECT_EQ(allocations.FirstSize(), 5u * 3 + 1);
}

TEST(RasterImage, FreePixelsTwiceChangesNothingMore) {
  CRasterImage image(4, 2, eRGB24Interleaved);
  image.FreePixels();
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_FALSE(image.ownsPixels);
  // Releasing the buffer leaves the layout in place, so the record still tells its size and type.
  EXPECT_EQ(LayoutOf(image), (Layout{4, 2, eRGB24Interleaved, 3}));
  image.FreePixels();  // a second release would be a double free
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(LayoutOf(image), (Layout{4, 2, eRGB24Interleaved, 3}));
}

TEST(RasterImage, FreePixelsWithoutABufferKeepsTheOwnershipFlag) {
  CRasterImage image;
  image.ownsPixels = true;
  // With pixels null the call changes nothing, not even the flag; the flag is cleared only along
  // with a buffer.
  image.FreePixels();
  EXPECT_TRUE(image.ownsPixels);
}

TEST(RasterImage, BorrowedBufferIsForgottenNotReleased) {
  unsigned char borrowed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  {
    CRasterImage image(4, 2, eGray8, true);
    // The header-only constructor left ownsPixels false, and that alone marks this buffer as
    // borrowed.
    image.pixels = borrowed;
    image.FreePixels();  // releasing stack memory would be caught by the sanitizer
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_FALSE(image.ownsPixels);
    // Set again because FreePixels cleared the pointer; with a null pointer the destructor would
    // have nothing to leave alone.
    image.pixels = borrowed;
  }  // the destructor leaves it alone as well
  EXPECT_EQ(borrowed[7], 8);
}

struct CompatibleCase {
  const char *name;
  Layout other;
  bool compatible;
};
void PrintTo(const CompatibleCase &c, std::ostream *out) { *out << c.name; }

class RasterImageCompatible : public ::testing::TestWithParam<CompatibleCase> {};

TEST_P(RasterImageCompatible, ComparesWidthHeightAndType) {
  const CompatibleCase &c = GetParam();
  CRasterImage image(6, 4, eRGB24Interleaved, true);
  CRasterImage other(c.other.width, c.other.height, static_cast<ImageType>(c.other.type), true);
  // The constructor derives bytesPerPixel from the type, so the case's own value has to be put in
  // afterwards. OnlyBytesPerPixelDiffers depends on this.
  other.bytesPerPixel = c.other.bytesPerPixel;
  EXPECT_EQ(image.IsCompatible(other), c.compatible);
  // Asked the other way round as well, since the answer must not depend on which record is asked.
  EXPECT_EQ(other.IsCompatible(image), c.compatible);
}

// SwappedSize and the planar case take 72 bytes like the 6 x 4 interleaved image, so comparing
// byte counts alone would wrongly accept them.
const CompatibleCase kCompatibleCases[] = {
    {"Equal", {6, 4, eRGB24Interleaved, 3}, true},
    {"OnlyBytesPerPixelDiffers", {6, 4, eRGB24Interleaved, 1}, true},
    {"WidthDiffers", {7, 4, eRGB24Interleaved, 3}, false},
    {"HeightDiffers", {6, 3, eRGB24Interleaved, 3}, false},
    {"TypeDiffersSameBytesPerPixel", {6, 4, eRGB24Planar, 3}, false},
    {"SwappedSize", {4, 6, eRGB24Interleaved, 3}, false},
};
INSTANTIATE_TEST_SUITE_P(Layouts, RasterImageCompatible, ::testing::ValuesIn(kCompatibleCases), CaseName());

}  // namespace
