// The GTK image window's pixel work: the conversion of images into the
// display buffer's top-down 0x00RRGGBB words, and the selection frame drawn
// into that layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "kivo/gui/gtk/SurfacePixels.h"

using namespace kivo::detail;

namespace {

constexpr std::uint32_t kUntouched = 0x5a5a5a5a;

// A display buffer with rows longer than the picture, filled with a marker,
// so that every write shows and the row ends are seen not to be written.
class Surface {
 public:
  Surface(int width, int height) : width(width), stride(4 * width + 8), words(stride / 4 * height, kUntouched) {}
  std::uint32_t At(int x, int y) const { return words[y * (stride / 4) + x]; }
  unsigned char *Pixels() { return reinterpret_cast<unsigned char *>(words.data()); }

  const int width, stride;
  std::vector<std::uint32_t> words;
};

TEST(ConvertToSurface, GreyBecomesEqualRedGreenBlueRowsTopDown) {
  CRasterImage image(5, 3, eGray8);
  for (int i = 0; i < 15; ++i) image.pixels[i] = static_cast<unsigned char>(190 + i);
  Surface surface(5, 3);
  ConvertToSurface(image, surface.Pixels(), surface.stride);
  EXPECT_EQ(surface.At(0, 0), 0x00BEBEBEu);
  EXPECT_EQ(surface.At(4, 2), 0x00CCCCCCu);
  EXPECT_EQ(surface.words[5], kUntouched) << "the row's end carries no pixel";
}

// In memory the bytes are blue, green, red, unused, as the X server takes
// them; planar images are read as if their bytes were interleaved triples.
TEST(ConvertToSurface, ColourTriplesBecomeRedGreenBlueWords) {
  for (ImageType type : {eRGB24Interleaved, eRGB24Planar}) {
    CRasterImage image(3, 2, type);
    for (int i = 0; i < 18; ++i) image.pixels[i] = static_cast<unsigned char>(10 * (i + 1));
    Surface surface(3, 2);
    ConvertToSurface(image, surface.Pixels(), surface.stride);
    EXPECT_EQ(surface.At(0, 0), 0x000A141Eu) << "type " << type;
    EXPECT_EQ(surface.At(2, 1), 0x00A0AAB4u) << "type " << type;
    const unsigned char *first = surface.Pixels();
    EXPECT_EQ(first[0], 30) << "blue first in memory";
    EXPECT_EQ(first[2], 10);
  }
}

// Rows are converted four pixels at a time where the processor can, and the
// last pixels one by one: every width converts every pixel and nothing past it.
TEST(ConvertToSurface, EveryWidthConvertsEveryPixelAndNothingMore) {
  std::mt19937 random(7);
  for (int width = 1; width <= 41; ++width) {
    CRasterImage image(width, 3, eRGB24Interleaved);
    for (int i = 0; i < 3 * width * 3; ++i) image.pixels[i] = static_cast<unsigned char>(random());
    Surface surface(width, 3);
    ConvertToSurface(image, surface.Pixels(), surface.stride);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char *rgb = image.pixels + 3 * (y * width + x);
        ASSERT_EQ(surface.At(x, y), (std::uint32_t{rgb[0]} << 16) | (rgb[1] << 8) | rgb[2])
            << "width " << width << ", pixel " << x << "," << y;
      }
      ASSERT_EQ(surface.At(width, y), kUntouched) << "width " << width;
    }
  }
}

TEST(ConvertToSurface, WritesNothingForAnImageWithoutPixelsOrArea) {
  Surface surface(4, 4);
  const std::vector<std::uint32_t> before = surface.words;
  CRasterImage headerOnly(4, 4, eGray8, true);
  ConvertToSurface(headerOnly, surface.Pixels(), surface.stride);
  CRasterImage empty(0, 4, eGray8);
  ConvertToSurface(empty, surface.Pixels(), surface.stride);
  EXPECT_EQ(surface.words, before);
}

// The frame's geometry is shared with every window system; here it lands in
// this layout: columns 5 to 9 of rows 20 and 39, rows 21 to 38 of columns 5
// and 9, in pure blue, and nothing else.
TEST(DrawSelectionFrame, PaintsTheOutlinePureBlue) {
  Surface surface(20, 50);
  DrawSelectionFrame(surface.Pixels(), surface.stride, 20, 50, 5, 20, 10, 40);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool edge = ((y == 20 || y == 39) && x >= 5 && x <= 9) || ((x == 5 || x == 9) && y >= 21 && y <= 38);
      EXPECT_EQ(surface.At(x, y), edge ? 0x000000FFu : kUntouched) << "pixel " << x << "," << y;
    }
  for (int y = 0; y < 50; ++y) EXPECT_EQ(surface.words[y * (surface.stride / 4) + 20], kUntouched);
}

}  // namespace
