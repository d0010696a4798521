/*
 * Erodes or dilates a grey image with 3x3 blocks. A plug-in entry is offered the call first; when
 * there is none, or it returns 0, the images are checked and the shared scan runs.
 */
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/MorphologyScan.h"
#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

namespace {

// Offers the call to the plug-in's entry in slot; true when the entry took it.
bool PluginTook(PluginSlot slot, const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region) {
  const auto entry = PluginEntryAt<OptimizedMorphology3x3Entry>(slot);
  return entry != nullptr && entry(&input, &output, region) != 0;
}

// Radius 1 keeps the block centres one pixel off the image's edges, so a width of 10 scans columns
// 1 to 8 at most.
void Run3x3(MorphologyKind kind, const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region) {
  RunMorphology(kind, input, output, region, 1, MorphologyScanRectangle(region, input.width, input.height, 1));
}

}  // namespace

void Erode3x3(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region) {
  // The entry gets the images before GreyImagesMatch has compared them, so it cannot rely on that
  // check.
  if (PluginTook(ePluginErode3x3, input, output, region)) return;
  if (!GreyImagesMatch(input, output, "Erode3x3")) return;
  Run3x3(MorphologyKind::eErosion, input, output, region);
}

void Dilate3x3(const CRasterImage &input, CRasterImage &output, const RegionOfInterest *region) {
  if (PluginTook(ePluginDilate3x3, input, output, region)) return;
  if (!GreyImagesMatch(input, output, "Dilate3x3")) return;
  Run3x3(MorphologyKind::eDilation, input, output, region);
}
