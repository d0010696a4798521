#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/RegionClamp.h"

namespace {

// The region's size from its own bounds, in 64 bits: bounds at the ends of the
// int range must not overflow.
bool RegionFitsOutput(const RegionOfInterest &region, const CRasterImage &input, const CRasterImage &output) {
  const std::int64_t regionWidth = std::int64_t{region.maxX} - region.minX + 1;
  const std::int64_t regionHeight = std::int64_t{region.maxY} - region.minY + 1;
  return regionWidth == output.width && regionHeight == output.height && input.type == output.type;
}

bool RegionInsideImage(const RegionOfInterest &region, const CRasterImage &image) {
  auto inside = [](int value, int size) { return value >= 0 && value <= size - 1; };
  return inside(region.minX, image.width) && inside(region.maxX, image.width) && inside(region.minY, image.height) &&
         inside(region.maxY, image.height);
}

// Copies the clamped region row by row. A full-size copy writes each row to
// its own position; a cut-out copy packs the rows into an output of the
// region's size.
void CopyRegionRows(const CRasterImage &input, CRasterImage &output, const ClampedRegion &r, bool fullSizeOutput) {
  const int w = input.width;
  const int n = r.Width();
  const int P = input.width * input.height;
  const int Q = output.width * output.height;
  const int s = r.minY * w + r.minX;
  for (int row = 0; row < r.Height(); ++row) {
    const int from = s + row * w;
    const int to = fullSizeOutput ? from : row * n;
    switch (input.type) {
      case eGray8:
        std::memmove(output.pixels + to, input.pixels + from, n);
        break;
      case eRGB24Interleaved:
        std::memmove(output.pixels + 3 * to, input.pixels + 3 * from, 3 * n);
        break;
      case eRGB24Planar:
        for (int k = 0; k < 3; ++k)
          std::memmove(output.pixels + (fullSizeOutput ? k * P : k * Q) + to, input.pixels + k * P + from, n);
        break;
      default:
        return;
    }
  }
}

}  // namespace

void ImageProcessor::CopyImage(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region,
                               bool fullSizeOutput) {
  const bool cutOut = region != nullptr && !fullSizeOutput;
  if (cutOut && !RegionFitsOutput(*region, input, output)) {
    std::printf("error: ROI and output image do not match for ImageProcessor::CopyImage\n");
    return;
  }
  if (!cutOut && !input.IsCompatible(output)) {
    std::printf("error: input and output image do not match for ImageProcessor::CopyImage\n");
    return;
  }
  if (region == nullptr) {
    const int count = input.bytesPerPixel * input.width * input.height;
    // memmove: a caller may copy an image onto a record over the same buffer.
    if (count > 0) std::memmove(output.pixels, input.pixels, count);
    return;
  }
  if (cutOut && !RegionInsideImage(*region, input)) {
    std::printf("error: ROI is out of image in ImageProcessor::CopyImage\n");
    return;
  }
  const ClampedRegion clamped = ClampRegion(*region, input.width, input.height);
  if (!clamped.empty) CopyRegionRows(input, output, clamped, fullSizeOutput);
}
