#pragma once
// Helpers of the plug-in tests: seeded random images, whole-buffer snapshots,
// the image sizes that exercise every row end of the vector kernels, and
// output records that share the input's buffer.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"

namespace plugintest {

struct Size {
  int width, height;
};

// From 1x1 up, odd and even, around the vector widths (16, 32 and the
// 32-pixel blocks of the colour kernels) and a few thousand wide.
inline constexpr Size kSizes[] = {
    {1, 1},   {2, 1},    {1, 2},   {2, 2},    {3, 1},    {1, 3},    {3, 3},    {4, 3},    {3, 4},  {5, 5},
    {15, 4},  {16, 3},   {17, 5},  {18, 3},   {19, 6},   {31, 5},   {32, 6},   {33, 7},   {34, 3}, {35, 9},
    {36, 4},  {63, 8},   {64, 5},  {65, 33},  {66, 5},   {67, 11},  {95, 4},   {96, 3},   {97, 7}, {128, 2},
    {129, 9}, {255, 17}, {256, 3}, {640, 48}, {641, 47}, {2050, 5}, {3001, 3}, {4099, 4},
};

inline std::string SizeName(const Size &size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// The whole buffer of an image made by the sizing constructor, the byte
// behind the pixel data included.
inline std::size_t BufferSize(const CRasterImage &image) {
  return static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height + 1;
}

inline std::vector<std::uint8_t> Snapshot(const CRasterImage &image) {
  return {image.pixels, image.pixels + BufferSize(image)};
}

inline int Uniform(std::mt19937 &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

inline void FillRandom(CRasterImage &image, std::mt19937 &rng) {
  for (std::size_t i = 0; i < BufferSize(image); ++i) image.pixels[i] = static_cast<std::uint8_t>(Uniform(rng, 0, 255));
}

// A binary image with a random share of set pixels (none to all), set bytes
// 255 or any value 1..255, and some solid rectangles for long runs. The byte
// behind the pixels is random too: snapshots compare it.
inline void FillRandomBinary(CRasterImage &image, std::mt19937 &rng) {
  static constexpr int kPercentSet[] = {0, 3, 30, 50, 70, 97, 100};
  const int percent = kPercentSet[Uniform(rng, 0, 6)];
  const bool anyValue = Uniform(rng, 0, 2) == 0;
  auto setValue = [&] { return anyValue ? static_cast<std::uint8_t>(Uniform(rng, 1, 255)) : std::uint8_t{255}; };
  const int width = image.width, height = image.height;
  for (int i = 0; i < width * height; ++i) image.pixels[i] = Uniform(rng, 0, 99) < percent ? setValue() : 0;
  if (Uniform(rng, 0, 1) == 0) {
    for (int k = Uniform(rng, 1, 3); k > 0; --k) {
      const int x0 = Uniform(rng, 0, width - 1), x1 = Uniform(rng, x0, width - 1);
      const int y0 = Uniform(rng, 0, height - 1), y1 = Uniform(rng, y0, height - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) image.pixels[y * width + x] = setValue();
    }
  }
  image.pixels[width * height] = static_cast<std::uint8_t>(Uniform(rng, 0, 255));
}

// How an operation's output relates to its input.
enum class Sharing {
  eSeparate,      // an image of its own
  eSameRecord,    // the input record itself
  eSharedBuffer,  // another record over the input's buffer
};

inline const char *NameOf(Sharing sharing) {
  switch (sharing) {
    case Sharing::eSeparate:
      return "separate";
    case Sharing::eSameRecord:
      return "same record";
    case Sharing::eSharedBuffer:
      return "shared buffer";
  }
  return "?";
}

inline constexpr Sharing kAllSharings[] = {Sharing::eSeparate, Sharing::eSameRecord, Sharing::eSharedBuffer};

// A record of the given layout over a buffer that belongs to someone else.
inline void Borrow(CRasterImage &record, std::uint8_t *pixels, int width, int height, ImageType type) {
  record.width = width;
  record.height = height;
  record.type = type;
  record.bytesPerPixel = type == eGray8 ? 1 : 3;
  record.pixels = pixels;
  record.ownsPixels = false;
}

}  // namespace plugintest
