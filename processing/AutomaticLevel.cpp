/*
 * Counts the values of a grey image into a histogram and hands that to the function of the chosen
 * method. The histogram step stands alone, so that rows counted elsewhere, as in the streamed
 * reading, get their level by the same choice.
 */
#include <cstddef>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/OtsuLevel.h"

using namespace kivo::detail;

int LevelOfHistogram(const GreyHistogram &histogram, GlobalLevelMethod method) {
  switch (method) {
    case GlobalLevelMethod::eOtsu:
      return OtsuLevelOfHistogram(histogram);
    case GlobalLevelMethod::eTriangle:
      return TriangleLevelOfHistogram(histogram);
    case GlobalLevelMethod::eIsoData:
      return IsoDataLevelOfHistogram(histogram);
    case GlobalLevelMethod::eLi:
      return LiLevelOfHistogram(histogram);
    case GlobalLevelMethod::eYen:
      return YenLevelOfHistogram(histogram);
    case GlobalLevelMethod::eMean:
      return MeanLevelOfHistogram(histogram);
    case GlobalLevelMethod::eMinimum:
      return MinimumLevelOfHistogram(histogram);
  }
  // Reached only with a value that is none of the enumerators.
  return -1;
}

int ImageProcessor::AutomaticLevel(const CRasterImage &grey, GlobalLevelMethod method) {
  // Minimum can also answer -1, so the result alone does not tell a refused image from a missing
  // level.
  if (!UsableGreyInput(grey, "ImageProcessor::AutomaticLevel")) return -1;
  GreyHistogram histogram = {};
  CountGreyValues(grey.pixels, static_cast<std::size_t>(PixelBytesOf(grey)), histogram);
  return LevelOfHistogram(histogram, method);
}
