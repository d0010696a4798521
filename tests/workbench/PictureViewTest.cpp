/*
 * Checks the arithmetic that brings a picture to the screen and a selection back to the picture.
 * FittedSize chooses the shown size, ScaleNearest fills it, ComposeOverlay combines an original
 * with its binary result, and PictureRegionOf maps shown pixels to picture pixels. The images are
 * a few pixels large, so that the expected bytes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "kivo/workbench/PictureView.h"
#include "tests/support/CaseNames.h"

namespace {

struct FitCase {
  const char *name;
  int width, height, boxWidth, boxHeight;
  PictureSize fitted;
};

class FittedSizeTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedSizeTest, ShrinksToTheTighterSideButNeverEnlarges) {
  const FitCase &c = GetParam();
  const PictureSize fitted = FittedSize(c.width, c.height, c.boxWidth, c.boxHeight);
  EXPECT_EQ(fitted, c.fitted);
  // A view made for the fitted size shows the picture whole and fills it.
  EXPECT_EQ(FittedSize(c.width, c.height, fitted.width, fitted.height), fitted);
}

// 1920 x 1440 in 1264 x 832 is limited by the height: 1920 * 832 / 1440 = 1109.3, so 1109. Fitting
// again into 1109 x 832 gives a height of 1440 * 1109 / 1920 = 831.75, which must round to 832;
// cutting it to 831 would shrink the picture a second time. The thin line's height of 3 * 100 /
// 10000 = 0.03 is raised to 1.
INSTANTIATE_TEST_SUITE_P(Boxes, FittedSizeTest,
                         ::testing::Values(FitCase{"fits already", 640, 480, 1000, 1000, {640, 480}},
                                           FitCase{"exactly the box", 640, 480, 640, 480, {640, 480}},
                                           FitCase{"too wide", 4000, 100, 1000, 1000, {1000, 25}},
                                           FitCase{"too tall", 100, 3000, 1000, 1500, {50, 1500}},
                                           FitCase{"rounded, not cut", 1920, 1440, 1264, 832, {1109, 832}},
                                           FitCase{"a thin line keeps a pixel", 10000, 3, 100, 100, {100, 1}},
                                           FitCase{"no picture", 0, 0, 100, 100, {0, 0}}),
                         kivotest::CaseName());

// Numbers a grey image's pixels row after row: (x, y) holds y * width + x.
void Number(CRasterImage &image) { std::iota(image.pixels, image.pixels + image.width * image.height, 0); }

// Bytes become ints so that a failed comparison prints numbers; a colour pixel gives three of
// them.
std::vector<int> PixelsOf(const CRasterImage &image) {
  return std::vector<int>(image.pixels, image.pixels + image.width * image.height * image.bytesPerPixel);
}

TEST(ScaleNearestTest, TakesThePixelUnderEachTargetCentre) {
  CRasterImage source(4, 4, eGray8);
  Number(source);
  // Target column 0 has its centre at 0.5 * 4 / 2 = 1 and column 1 at 3, and the rows likewise. A
  // centre on the border of two source pixels takes the later one, so the first value is that of
  // (1, 1), 1 * 4 + 1 = 5.
  CRasterImage half(2, 2, eGray8);
  ScaleNearest(source, half);
  EXPECT_EQ(PixelsOf(half), (std::vector<int>{5, 7, 13, 15}));

  CRasterImage uneven(3, 1, eGray8);  // columns at 2/3, 2, 10/3 of row 2, the middle of 4
  ScaleNearest(source, uneven);
  EXPECT_EQ(PixelsOf(uneven), (std::vector<int>{8, 10, 11}));
}

TEST(ScaleNearestTest, KeepsColourPixelsWhole) {
  CRasterImage source(2, 1, eRGB24Interleaved);
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  std::copy(bytes, bytes + 6, source.pixels);
  // The four centres lie at 0.25, 0.75, 1.25 and 1.75, so each source pixel appears twice with its
  // three bytes in order.
  CRasterImage wide(4, 1, eRGB24Interleaved);
  ScaleNearest(source, wide);
  EXPECT_EQ(PixelsOf(wide), (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));
}

TEST(ComposeOverlayTest, PaintsTheResultsInkRedOverGreyAndColourOriginals) {
  CRasterImage result(2, 1, eGray8);
  result.pixels[0] = 0;
  result.pixels[1] = 255;
  // Both calls write to this one overlay, so the second must replace the 20s that the first left
  // in the right pixel.
  CRasterImage overlay(2, 1, eRGB24Interleaved);

  CRasterImage grey(2, 1, eGray8);
  grey.pixels[0] = 10;
  grey.pixels[1] = 20;
  ComposeOverlay(grey, result, overlay);
  // A result of 0 is ink and turns red; elsewhere the grey value is repeated in all three
  // channels.
  EXPECT_EQ(PixelsOf(overlay), (std::vector<int>{255, 0, 0, 20, 20, 20}));

  CRasterImage colour(2, 1, eRGB24Interleaved);
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  std::copy(bytes, bytes + 6, colour.pixels);
  ComposeOverlay(colour, result, overlay);
  EXPECT_EQ(PixelsOf(overlay), (std::vector<int>{255, 0, 0, 4, 5, 6}));
}

}  // namespace

struct RegionCase {
  const char *name;
  // The part's origin in the picture comes first, then its size: the scrolled case starts at 100,
  // 30 and is 50 x 40.
  PicturePart part;
  int shownWidth, shownHeight;
  int minX, minY, maxX, maxY;  // on the shown record
  int fromX, fromY, toX, toY;  // in the picture
};

class PictureRegionTest : public ::testing::TestWithParam<RegionCase> {};

// Every picture pixel that a selected shown pixel stands for is in the
// region, and no other: with a scale of 10 to 3, shown column 1 covers the
// picture's columns 10/3 to 20/3, so 3 to 6.
TEST_P(PictureRegionTest, MapsTheSelectionBackToThePicture) {
  const RegionCase &c = GetParam();
  const RegionOfInterest region = PictureRegionOf(c.part, c.shownWidth, c.shownHeight, c.minX, c.minY, c.maxX, c.maxY);
  EXPECT_EQ(std::vector<int>({region.minX, region.minY, region.maxX, region.maxY}),
            std::vector<int>({c.fromX, c.fromY, c.toX, c.toY}));
}

// Both ends of a range are included. At a quarter, shown columns 2 to 6 start at 2 * 4 = 8 and end
// at 7 * 4 - 1 = 27. At ten to three, neighbouring shown columns can share a picture column:
// column 0 ends at 10/3, so it also reaches column 3.
INSTANTIATE_TEST_SUITE_P(
    Selections, PictureRegionTest,
    ::testing::Values(RegionCase{"one to one", {0, 0, 50, 40}, 50, 40, 3, 4, 10, 20, 3, 4, 10, 20},
                      RegionCase{"scrolled", {100, 30, 50, 40}, 50, 40, 0, 0, 9, 9, 100, 30, 109, 39},
                      RegionCase{"a quarter", {0, 0, 400, 40}, 100, 10, 2, 1, 6, 1, 8, 4, 27, 7},
                      RegionCase{"ten to three", {0, 0, 10, 10}, 3, 3, 1, 0, 1, 2, 3, 0, 6, 9},
                      RegionCase{"clamped to the record", {0, 0, 50, 40}, 50, 40, -5, -5, 80, 90, 0, 0, 49, 39}),
    kivotest::CaseName());
