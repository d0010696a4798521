#pragma once
// Helpers of the image operation tests: images with guard bytes, channels,
// regions and the tables of refused layouts. The buffers, random images,
// captured output and plug-in slots come from tests/support. Everything sits
// in namespace imagetest so that a test file can include this beside other
// helpers.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "tests/support/ImageBuffers.h"

namespace imagetest {

// An image record over a borrowed buffer that has guard bytes on both sides,
// so that a write outside the image's own bytes shows without a sanitizer.
// Every byte, guards included, starts as fill.
class GuardedImage {
 public:
  static constexpr std::size_t kGuardBytes = 64;

  GuardedImage(int width, int height, ImageType type, std::uint8_t fill) : image(width, height, type, true) {
    storage_.assign(2 * kGuardBytes + kivotest::BufferSize(image), fill);
    image.pixels = storage_.data() + kGuardBytes;
  }

  // The image's bytes and both guards.
  const std::vector<std::uint8_t> &AllBytes() const { return storage_; }

  CRasterImage image;

 private:
  std::vector<std::uint8_t> storage_;
};

// Channel k (0 red, 1 green, 2 blue; 0 for grey) of pixel (x, y).
inline std::uint8_t &Channel(const CRasterImage &image, int x, int y, int k) {
  const int index = y * image.width + x;
  switch (image.type) {
    case eRGB24Interleaved:
      return image.pixels[3 * index + k];
    case eRGB24Planar:
      return image.pixels[k * image.width * image.height + index];
    default:
      return image.pixels[index];
  }
}

inline int ChannelCount(const CRasterImage &image) { return image.type == eGray8 ? 1 : 3; }

inline RegionOfInterest Region(int minX, int minY, int maxX, int maxY) {
  RegionOfInterest region{};
  region.minX = minX;
  region.minY = minY;
  region.maxX = maxX;
  region.maxY = maxY;
  return region;
}

// A region given to an operation on an image of kRegionImageWidth by
// kRegionImageHeight pixels, and the rectangle it covers once clamped.
struct RegionCase {
  const char *name;
  int minX, minY, maxX, maxY;
  int coveredMinX, coveredMinY, coveredMaxX, coveredMaxY;  // crossed: covers nothing

  RegionOfInterest AsRegion() const { return Region(minX, minY, maxX, maxY); }
  bool Covers(int x, int y) const {
    return coveredMinX <= x && x <= coveredMaxX && coveredMinY <= y && y <= coveredMaxY;
  }
};

inline constexpr int kRegionImageWidth = 37;
inline constexpr int kRegionImageHeight = 23;

inline constexpr RegionCase kRegionCases[] = {
    {"Inside", 3, 4, 20, 15, 3, 4, 20, 15},
    {"SinglePixel", 5, 6, 5, 6, 5, 6, 5, 6},
    {"BeyondRightAndBottom", 30, 18, 50, 40, 30, 18, 36, 22},
    {"BeyondLeftAndTop", -6, -3, 10, 5, 0, 0, 10, 5},
    {"CoversEverything", -100, -100, 100, 100, 0, 0, 36, 22},
    {"WhollyLeft", -5, 2, -5, 9, 0, 2, 0, 9},
    {"WhollyAbove", 4, -9, 17, -2, 4, 0, 17, 0},
    {"WhollyBelowRight", 40, 30, 45, 35, 36, 22, 36, 22},
    {"Crossed", 12, 3, 8, 10, 12, 3, 8, 10},
    {"CrossedOnceClamped", 50, 2, -3, 6, 36, 2, 0, 6},
};

// Images without pixels: width or height 0.
inline constexpr std::pair<int, int> kZeroSizes[] = {{0, 4}, {4, 0}, {0, 0}};

// Keeps CTest's names of parameterised cases readable.
inline void PrintTo(const RegionCase &c, std::ostream *os) { *os << c.name; }

// Two image layouts that an operation refuses, for tables of such pairs.
struct RefusedPair {
  const char *name;
  int inputWidth, inputHeight;
  ImageType inputType;
  int outputWidth, outputHeight;
  ImageType outputType;
};

inline void PrintTo(const RefusedPair &c, std::ostream *os) { *os << c.name; }

inline const char *TypeName(std::int32_t type) {
  switch (type) {
    case eGray8:
      return "Gray8";
    case eRGB24Interleaved:
      return "Interleaved";
    case eRGB24Planar:
      return "Planar";
    default:
      return "Unknown";
  }
}

}  // namespace imagetest
