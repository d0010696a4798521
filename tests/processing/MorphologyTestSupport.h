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
#include "kivo/processing/PluginTable.h"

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

// Every byte of a new image, the extra one behind the pixels included.
inline std::size_t BufferSize(const CRasterImage &image) {
  return static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height + 1;
}

inline std::unique_ptr<CRasterImage> FilledImage(int width, int height, std::uint8_t fill,
                                                 ImageType type = eGray8) {
  auto image = std::make_unique<CRasterImage>(width, height, type);
  std::memset(image->pixels, fill, BufferSize(*image));
  return image;
}

// True when every byte of the buffer, the extra one included, is value.
inline bool BufferIsAll(const CRasterImage &image, std::uint8_t value) {
  for (std::size_t i = 0; i < BufferSize(image); ++i)
    if (image.pixels[i] != value) return false;
  return true;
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

inline std::vector<std::uint8_t> BytesOf(const CRasterImage &image) {
  return {image.pixels, image.pixels + static_cast<std::size_t>(image.width) * image.height};
}

inline std::string PictureOf(const CRasterImage &image) { return PictureOf(BytesOf(image), image.width); }

using imagetest::Region;

// Console text without the carriage returns that Wine's text mode adds.
inline std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Empties the two 3x3 plug-in slots for the test and restores them after it.
class MorphologyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedErode_ = pluginTable[ePluginErode3x3];
    savedDilate_ = pluginTable[ePluginDilate3x3];
    pluginTable[ePluginErode3x3] = nullptr;
    pluginTable[ePluginDilate3x3] = nullptr;
  }
  void TearDown() override {
    pluginTable[ePluginErode3x3] = savedErode_;
    pluginTable[ePluginDilate3x3] = savedDilate_;
  }

 private:
  PluginEntry savedErode_ = nullptr;
  PluginEntry savedDilate_ = nullptr;
};
