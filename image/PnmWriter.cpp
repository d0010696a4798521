/*
 * Writes binary PNM: a short text header, then the rows from top to bottom. Grey and interleaved
 * pixels go out in one block, while planar ones are gathered row by row through
 * InterleavedColourRow, which the bitmap writer also calls. Neither function returns a status;
 * write errors are left to the CAtomicFile.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "kivo/image/detail/ImageWriters.h"

namespace kivo::detail {

void InterleavedColourRow(const CRasterImage &image, int y, unsigned char *rgb) {
  const std::size_t width = static_cast<std::size_t>(image.width);
  if (image.type == eRGB24Interleaved) {
    const unsigned char *row = image.pixels + 3 * width * static_cast<std::size_t>(y);
    std::copy(row, row + 3 * width, rgb);
    return;
  }
  // Green and blue lie one and two planes behind red. In a planar 4x2 image plane is 8, so pixel
  // x=1, y=1 takes bytes 5, 13 and 21.
  const std::size_t plane = width * static_cast<std::size_t>(image.height);
  const unsigned char *red = image.pixels + width * static_cast<std::size_t>(y);
  for (std::size_t x = 0; x < width; ++x) {
    rgb[3 * x] = red[x];
    rgb[3 * x + 1] = red[plane + x];
    rgb[3 * x + 2] = red[2 * plane + x];
  }
}

void WritePnmFile(const CRasterImage &image, CAtomicFile &file) {
  const bool grey = image.type == eGray8;
  const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(image.width) + " " +
                             std::to_string(image.height) + "\n255\n";
  file.Write(header.data(), header.size());
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (grey ? 1 : 3);
  if (image.type != eRGB24Planar) {
    // Grey and interleaved rows are already the file's rows, without gaps.
    file.Write(image.pixels, rowBytes * static_cast<std::size_t>(image.height));
    return;
  }
  std::vector<unsigned char> row(rowBytes);
  for (int y = 0; y < image.height && file.IsGood(); ++y) {
    InterleavedColourRow(image, y, row.data());
    file.Write(row.data(), row.size());
  }
}

}  // namespace kivo::detail
