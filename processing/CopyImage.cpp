#include <cstddef>
#include <cstring>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/RegionClamp.h"

using namespace kivo::detail;

namespace {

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
  constexpr const char *kOperation = "ImageProcessor::CopyImage";
  const bool cutOut = region != nullptr && !fullSizeOutput;
  if (cutOut ? !RegionFitsOutput(*region, input, output, kOperation) : !LayoutsMatch(input, output, kOperation)) return;
  if (region == nullptr) {
    // memmove: a caller may copy an image onto a record over the same buffer.
    // A type without a layout has nothing to copy.
    if (BytesPerPixelOf(input.type) != 0)
      std::memmove(output.pixels, input.pixels, static_cast<std::size_t>(PixelBytesOf(input)));
    return;
  }
  if (cutOut && !RegionInsideImage(*region, input, kOperation)) return;
  const ClampedRegion clamped = ClampRegion(*region, input.width, input.height);
  if (!clamped.empty) CopyRegionRows(input, output, clamped, fullSizeOutput);
}
