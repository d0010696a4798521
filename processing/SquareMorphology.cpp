#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/MorphologyScan.h"

using namespace kivo::detail;

namespace {

// Checks the mask size and the images, then runs the widened scan. Returns
// without writing anything when a check fails.
void RunSquare(MorphologyKind kind, const CRasterImage &input, CRasterImage &output, int maskSize,
               const RegionOfInterest *region, const char *operation) {
  if (!MaskSizeAccepted(maskSize, operation)) return;
  if (!GreyImagesMatch(input, output, operation)) return;
  const int r = (maskSize - 1) / 2;  // an even size acts as the odd size below it
  RunMorphology(kind, input, output, region, r, MorphologyScanRectangle(region, input.width, input.height, r));
}

}  // namespace

void ImageProcessor::Erode(const CRasterImage &input, CRasterImage &output, int maskSize,
                           const RegionOfInterest *region) {
  if (maskSize == 3) return Erode3x3(input, output, region);
  RunSquare(MorphologyKind::eErosion, input, output, maskSize, region, "ImageProcessor::Erode");
}

void ImageProcessor::Dilate(const CRasterImage &input, CRasterImage &output, int maskSize,
                            const RegionOfInterest *region) {
  if (maskSize == 3) return Dilate3x3(input, output, region);
  RunSquare(MorphologyKind::eDilation, input, output, maskSize, region, "ImageProcessor::Dilate");
}
