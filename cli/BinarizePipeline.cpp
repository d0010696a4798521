#include "kivo/cli/BinarizePipeline.h"

#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

void MatchGreyImage(std::unique_ptr<CRasterImage> &image, int width, int height) {
  if (image != nullptr && image->width == width && image->height == height) return;
  image = std::make_unique<CRasterImage>(width, height, eGray8);
}

}  // namespace

int BinarizeLikeTheDemo(const CRasterImage &frame, const BinarizeSettings &settings, DemoImages &images) {
  MatchGreyImage(images.result, frame.width, frame.height);
  MatchGreyImage(images.eroded, frame.width, frame.height);
  CRasterImage &result = *images.result;
  ImageProcessor::ConvertImage(frame, result, !settings.weightedGrey);
  const int threshold = settings.otsu ? ImageProcessor::OtsuThreshold(result) : settings.threshold;
  ImageProcessor::ThresholdBinarize(result, result, static_cast<unsigned char>(threshold));
  // Mask sizes 0 and 1 are refused by both operations, which then leave
  // their outputs as they were: the demo shows the thresholded image. The
  // command skips the two calls and their console lines, with the same result.
  if (settings.openSize >= 2) {
    ImageProcessor::Erode(result, *images.eroded, settings.openSize);
    ImageProcessor::Dilate(*images.eroded, result, settings.openSize);
  }
  if (settings.closeSize >= 2) ImageProcessor::Close(result, result, settings.closeSize);
  if (settings.despeckleArea >= 2) ImageProcessor::Despeckle(result, result, settings.despeckleArea);
  return threshold;
}
