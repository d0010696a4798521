#pragma once
// Small helpers of the morphology tests: images drawn as text, and a fixture
// that keeps the plug-in's morphology slots empty unless a test fills them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "kivo/image/RasterImage.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/PluginSlots.h"

// A byte that no operation writes, for output bytes a call must not touch.
inline constexpr std::uint8_t kUntouched = 0x5A;

// Rows of '.' (0), '#' (255) or a digit 1-9 (that value, still "set").
inline std::unique_ptr<CRasterImage> ImageFromPicture(const std::vector<std::string> &rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height ? static_cast<int>(rows[0].size()) : 0;
  auto image = std::make_unique<CRasterImage>(width, height, eGray8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[y][x];
      image->pixels[y * width + x] = c == '.' ? 0 : c == '#' ? 255 : static_cast<std::uint8_t>(c - '0');
    }
  return image;
}

// One line per row: '.' for 0, '#' for 255, '?' for kUntouched, '*' for
// anything else; compared as text, so a failure shows both pictures.
inline std::string PictureOf(const std::vector<std::uint8_t> &bytes, int width) {
  std::string text;
  for (std::size_t i = 0; width > 0 && i < bytes.size(); ++i) {
    const std::uint8_t v = bytes[i];
    text += v == 0 ? '.' : v == 255 ? '#' : v == kUntouched ? '?' : '*';
    if ((i + 1) % width == 0) text += '\n';
  }
  return text;
}

inline std::string Joined(const std::vector<std::string> &rows) {
  std::string text;
  for (const std::string &row : rows) text += row + '\n';
  return text;
}

inline std::string PictureOf(const CRasterImage &image) { return PictureOf(kivotest::PixelBytes(image), image.width); }

using imagetest::Region;

// Empties the two 3x3 plug-in slots for the test and restores them after it.
class MorphologyTest : public ::testing::Test {
 private:
  kivotest::BuiltInOnly builtInOnly_{ePluginErode3x3, ePluginDilate3x3};
};
