#include "kivo/cli/BinarizePipeline.h"

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"

namespace {

void MatchGreyImage(std::unique_ptr<CRasterImage> &image, int width, int height) {
  if (image != nullptr && image->width == width && image->height == height) return;
  image = std::make_unique<CRasterImage>(width, height, eGray8);
}

// The level used, 256 when no pixel is set, -1 for a method without one.
int BinarizeByLevel(CRasterImage &grey, const BinarizeSettings &settings) {
  int level = settings.threshold;
  if (settings.otsu) level = ImageProcessor::OtsuThreshold(grey);
  if (settings.automatic) level = ImageProcessor::AutomaticLevel(grey, *settings.automatic);
  if (level < 0) return level;
  if (level >= 256) {
    ImageProcessor::ClearImage(grey);
  } else {
    ImageProcessor::ThresholdBinarize(grey, grey, static_cast<unsigned char>(level));
  }
  return level;
}

}  // namespace

int BinarizeLikeTheDemo(const CRasterImage &frame, const BinarizeSettings &settings, DemoImages &images) {
  MatchGreyImage(images.result, frame.width, frame.height);
  MatchGreyImage(images.eroded, frame.width, frame.height);
  int threshold = 0;
  if (settings.local) {
    // The grey, the local threshold and the opening in one operation, the
    // same image as the four calls (sizes 0 and 1: no opening, no line).
    ImageProcessor::BinarizePipelineSettings pipeline;
    pipeline.approximateGray = !settings.weightedGrey;
    pipeline.maskSize = settings.openSize;
    pipeline.threads = settings.local->threads;
    pipeline.local = &*settings.local;
    ImageProcessor::RunBinarizePipeline(frame, *images.result, pipeline);
  } else {
    ImageProcessor::ConvertImage(frame, *images.result, !settings.weightedGrey);
    threshold = BinarizeByLevel(*images.result, settings);
    if (threshold < 0) return threshold;
    // Mask sizes 0 and 1 are refused by both operations, which then leave
    // their outputs as they were: the demo shows the thresholded image. The
    // command skips the two calls and their console lines, with the same
    // result.
    if (settings.openSize >= 2) {
      ImageProcessor::Erode(*images.result, *images.eroded, settings.openSize);
      ImageProcessor::Dilate(*images.eroded, *images.result, settings.openSize);
    }
  }
  CRasterImage &result = *images.result;
  if (settings.closeSize >= 2) ImageProcessor::Close(result, result, settings.closeSize);
  if (settings.despeckleArea >= 2) ImageProcessor::Despeckle(result, result, settings.despeckleArea);
  if (settings.invert) {
    const std::size_t count = static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height);
    for (std::size_t i = 0; i < count; ++i) result.pixels[i] = static_cast<unsigned char>(255 - result.pixels[i]);
  }
  return threshold;
}
