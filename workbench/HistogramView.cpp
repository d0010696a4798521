#include "kivo/workbench/HistogramView.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

void PutPixel(CRasterImage &canvas, int x, int y, unsigned char red, unsigned char green, unsigned char blue) {
  unsigned char *pixel = canvas.pixels + 3 * (static_cast<size_t>(y) * canvas.width + x);
  pixel[0] = red;
  pixel[1] = green;
  pixel[2] = blue;
}

}  // namespace

void DrawHistogram(const GreyHistogram &histogram, int level, CRasterImage &canvas) {
  std::memset(canvas.pixels, 255, 3 * static_cast<size_t>(canvas.width) * canvas.height);
  const std::uint32_t tallest = *std::max_element(std::begin(histogram), std::end(histogram));
  const int columns = std::min(canvas.width, 256);
  for (int value = 0; value < columns && tallest > 0; ++value) {
    // Rounded up, so that a value that occurs at all shows at least one pixel.
    const auto height =
        static_cast<int>((static_cast<std::uint64_t>(histogram[value]) * canvas.height + tallest - 1) / tallest);
    for (int y = canvas.height - height; y < canvas.height; ++y) PutPixel(canvas, value, y, 64, 64, 64);
  }
  if (level >= 0 && level < columns)
    for (int y = 0; y < canvas.height; ++y) PutPixel(canvas, level, y, 255, 0, 0);
}
