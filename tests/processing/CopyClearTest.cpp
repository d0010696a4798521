#include <gtest/gtest.h>

#include "processing/ImageProcessor.h"

// Placeholder until the processing tests land.
TEST(Smoke, ClearWholeImage) {
  CRasterImage image(4, 2, eGray8);
  image.pixels[3] = 9;
  ImageProcessor::ClearImage(image);
  EXPECT_EQ(image.pixels[3], 0);
}
