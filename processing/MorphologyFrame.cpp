#include <cstdint>
#include <memory>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/MorphologyScan.h"

namespace kivo::detail {

namespace {

struct ScanSpan {
  int first, last;
};

int ClampBound(std::int64_t value, int lowest, int highest) {
  if (value < lowest) return lowest;
  if (value > highest) return highest;
  return static_cast<int>(value);
}

// One direction of the scan rectangle. The region's bounds are shrunk in 64
// bits so that bounds at the ends of the int range cannot overflow.
ScanSpan SpanFor(const RegionOfInterest *region, int regionMin, int regionMax, int size, int r) {
  const int lowest = r;
  const int highest = size - r - 1;
  if (highest < lowest) return {0, -1};  // the image is smaller than one block
  if (region == nullptr) return {lowest, highest};
  return {ClampBound(std::int64_t{regionMin} + 1, lowest, highest),
          ClampBound(std::int64_t{regionMax} - 1, lowest, highest)};
}

}  // namespace

ScanRectangle MorphologyScanRectangle(const RegionOfInterest *region, int width, int height, int r) {
  const ScanSpan columns = SpanFor(region, region ? region->minX : 0, region ? region->maxX : 0, width, r);
  const ScanSpan rows = SpanFor(region, region ? region->minY : 0, region ? region->maxY : 0, height, r);
  return {columns.first, columns.last, rows.first, rows.last};
}

void RunMorphology(MorphologyKind kind, const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region,
                   int r, const ScanRectangle &rect) {
  // In place the scan would read pixels it has already written, so it writes
  // a temporary image of its own and the region is copied back at the end.
  std::unique_ptr<CRasterImage> temporary;
  if (input.pixels == output.pixels) temporary = std::make_unique<CRasterImage>(input, false);
  CRasterImage &target = temporary ? *temporary : output;

  ImageProcessor::ClearImage(target, region);
  if (!rect.Empty()) {
    std::unique_ptr<unsigned char[]> columns(new unsigned char[input.width]());
    if (kind == MorphologyKind::eErosion)
      ErodeScan(input.pixels, target.pixels, input.width, r, rect, columns.get());
    else
      DilateScan(input.pixels, target.pixels, input.width, r, rect, columns.get());
  }
  if (temporary) ImageProcessor::CopyImage(*temporary, output, region, true);
}

}  // namespace kivo::detail
