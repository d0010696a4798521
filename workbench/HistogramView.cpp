/*
 * Counts grey values over a region and paints counts as a bar chart into a buffer of three bytes
 * per pixel. CountRegion fills a histogram row by row; DrawHistogram finds the largest count, has
 * BarHeight turn each count into pixels and writes them through PutPixel. Rows are addressed
 * without padding between them, and the caller owns the buffers.
 */
#include "kivo/workbench/HistogramView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

void PutPixel(CRasterImage &canvas, int x, int y, unsigned char red, unsigned char green, unsigned char blue) {
  unsigned char *pixel = canvas.pixels + 3 * (static_cast<size_t>(y) * canvas.width + x);
  pixel[0] = red;
  pixel[1] = green;
  pixel[2] = blue;
}

// Rounded up, so that a value that occurs at all shows at least one pixel.
int BarHeight(std::uint32_t count, std::uint32_t tallest, BarScale scale, int canvasHeight) {
  if (count == 0) return 0;
  // The product is formed in 64 bits because a large count times the height can exceed 32. Count 1
  // of 1000 at height 100 gives (100 + 999) / 1000 = 1.
  if (scale == BarScale::eLinear)
    return static_cast<int>((static_cast<std::uint64_t>(count) * canvasHeight + tallest - 1) / tallest);
  const double share = std::log1p(static_cast<double>(count)) / std::log1p(static_cast<double>(tallest));
  // Subtracting 1e-9 stops floating-point noise from pushing an exact whole height up one pixel.
  return std::clamp(static_cast<int>(std::ceil(share * canvasHeight - 1e-9)), 1, canvasHeight);
}

}  // namespace

void DrawHistogram(const GreyHistogram &histogram, int level, BarScale scale, CRasterImage &canvas) {
  std::memset(canvas.pixels, 255, 3 * static_cast<size_t>(canvas.width) * canvas.height);
  const std::uint32_t tallest = *std::max_element(std::begin(histogram), std::end(histogram));
  const int columns = std::min(canvas.width, 256);
  for (int value = 0; value < columns && tallest > 0; ++value) {
    const int height = BarHeight(histogram[value], tallest, scale, canvas.height);
    for (int y = canvas.height - height; y < canvas.height; ++y) PutPixel(canvas, value, y, 64, 64, 64);
  }
  // Painted after the bars, so red replaces the bar's pixels in that column.
  if (level >= 0 && level < columns)
    for (int y = 0; y < canvas.height; ++y) PutPixel(canvas, level, y, 255, 0, 0);
}

void CountRegion(const CRasterImage &grey, const RegionOfInterest &region, GreyHistogram &histogram) {
  std::fill(std::begin(histogram), std::end(histogram), 0u);
  GreyHistogram row;
  // Both corners belong to the region: minX 2 and maxX 5 give 4 pixels.
  const auto width = static_cast<size_t>(region.maxX - region.minX + 1);
  for (int y = region.minY; y <= region.maxY; ++y) {
    CountGreyValues(grey.pixels + static_cast<size_t>(y) * grey.width + region.minX, width, row);
    for (int value = 0; value < 256; ++value) histogram[value] += row[value];
  }
}
