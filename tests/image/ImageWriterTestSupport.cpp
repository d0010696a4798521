/*
 * Supplies the writer tests with their inputs and expected results: seeded random images, the
 * bytes a saved image must read back as, and sorted folder listings that can be compared with a
 * literal list.
 */
#include "tests/image/ImageWriterTestSupport.h"

#include <algorithm>

#include "tests/support/RandomImages.h"

std::vector<WriterCase> WritableCases() {
  return {{".bmp", eGray8}, {".bmp", eRGB24Interleaved}, {".bmp", eRGB24Planar},
          {".pgm", eGray8}, {".ppm", eRGB24Interleaved}, {".ppm", eRGB24Planar}};
}

const char *TypeName(ImageType type) {
  switch (type) {
    case eGray8:
      return "Grey";
    case eRGB24Interleaved:
      return "Interleaved";
    case eRGB24Planar:
      return "Planar";
  }
  return "Unknown";
}

std::unique_ptr<CRasterImage> RandomImage(int width, int height, ImageType type, std::uint32_t seed) {
  auto image = std::make_unique<CRasterImage>(width, height, type);
  kivotest::FillRandom(*image, seed);
  return image;
}

Bytes ExpectedReadBack(const CRasterImage &image) {
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  if (image.type != eRGB24Planar) return Bytes(image.pixels, image.pixels + image.bytesPerPixel * count);
  Bytes rgb(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    // A planar buffer holds all of one channel before the next, so channel k of pixel i is at k *
    // count + i. With count 6, k 1 and i 2, byte 8 goes to rgb[7].
    for (std::size_t k = 0; k < 3; ++k) rgb[3 * i + k] = image.pixels[k * count + i];
  }
  return rgb;
}

std::vector<std::string> FolderEntries(const std::filesystem::path &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order; without the sort, comparisons could fail by
  // chance.
  std::sort(names.begin(), names.end());
  return names;
}
