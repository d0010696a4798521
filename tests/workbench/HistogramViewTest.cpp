#include <gtest/gtest.h>

#include "kivo/workbench/HistogramView.h"

namespace {

constexpr int canvasHeight = 10;

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb &) const = default;
};

Rgb PixelAt(const CRasterImage &canvas, int x, int y) {
  const unsigned char *pixel = canvas.pixels + 3 * (y * canvas.width + x);
  return {pixel[0], pixel[1], pixel[2]};
}

// The height of the bar in column x: its dark pixels, counted from the bottom.
int BarHeight(const CRasterImage &canvas, int x) {
  int height = 0;
  while (height < canvas.height && PixelAt(canvas, x, canvas.height - 1 - height) == Rgb{64, 64, 64}) ++height;
  return height;
}

TEST(HistogramViewTest, ScalesBarsToTheTallestAndMarksTheLevel) {
  GreyHistogram histogram = {};
  histogram[3] = 1000;  // the tallest: the whole height
  histogram[4] = 500;   // half of it
  histogram[5] = 1;     // rounded up to one pixel, so that it shows
  CRasterImage canvas(256, canvasHeight, eRGB24Interleaved);
  DrawHistogram(histogram, 200, BarScale::eLinear, canvas);
  EXPECT_EQ(BarHeight(canvas, 3), canvasHeight);
  EXPECT_EQ(BarHeight(canvas, 4), canvasHeight / 2);
  EXPECT_EQ(BarHeight(canvas, 5), 1);
  EXPECT_EQ(BarHeight(canvas, 6), 0);
  EXPECT_EQ(PixelAt(canvas, 6, canvasHeight - 1), (Rgb{255, 255, 255}));
  for (int y = 0; y < canvasHeight; ++y) EXPECT_EQ(PixelAt(canvas, 200, y), (Rgb{255, 0, 0})) << "row " << y;
  EXPECT_EQ(PixelAt(canvas, 199, 0), (Rgb{255, 255, 255}));
}

TEST(HistogramViewTest, AnEmptyPictureLeavesOnlyTheMarker) {
  GreyHistogram histogram = {};
  CRasterImage canvas(256, canvasHeight, eRGB24Interleaved);
  DrawHistogram(histogram, 0, BarScale::eLinear, canvas);
  EXPECT_EQ(PixelAt(canvas, 0, 0), (Rgb{255, 0, 0}));
  for (int x = 1; x < 256; ++x) ASSERT_EQ(BarHeight(canvas, x), 0) << "column " << x;
}

}  // namespace
