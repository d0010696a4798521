#include <cstddef>
#include <cstring>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/RegionClamp.h"

using namespace kivo::detail;

void ImageProcessor::ClearImage(CRasterImage &image, const RegionOfInterest *region) {
  // Clearing has no error line: a record it cannot work on is left alone.
  if (!IsUsableImage(image)) return;
  if (region == nullptr) {
    // A type without a layout has nothing to clear.
    if (BytesPerPixelOf(image.type) != 0) std::memset(image.pixels, 0, static_cast<std::size_t>(PixelBytesOf(image)));
    return;
  }
  const ClampedRegion r = ClampRegion(*region, image.width, image.height);
  if (r.empty) return;
  const int w = image.width;
  const int n = r.Width();
  const int P = image.width * image.height;
  const int s = r.minY * w + r.minX;
  for (int row = 0; row < r.Height(); ++row) {
    const int at = s + row * w;
    switch (image.type) {
      case eGray8:
        std::memset(image.pixels + at, 0, n);
        break;
      case eRGB24Interleaved:
        std::memset(image.pixels + 3 * at, 0, 3 * n);
        break;
      case eRGB24Planar:
        for (int k = 0; k < 3; ++k) std::memset(image.pixels + k * P + at, 0, n);
        break;
      default:
        return;
    }
  }
}
