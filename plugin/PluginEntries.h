#pragma once
// The four entries that the toolkit's operations offer their calls to. Each
// returns nonzero only when it has written exactly the bytes the toolkit's
// own code would have written; otherwise it returns 0 and touches nothing,
// so the toolkit runs its own code and prints its own messages.

#include <type_traits>

#include "kivo/image/RasterImage.h"
#include "kivo/plugin/PluginExport.h"

extern "C" {
KIVO_PLUGIN_EXPORT int KIVO_CDECL Optimized_ConvertImage(const CRasterImage *input, CRasterImage *output,
                                                         int approximateGray, const RegionOfInterest *region);
KIVO_PLUGIN_EXPORT int KIVO_CDECL Optimized_ThresholdBinarize(const CRasterImage *input, CRasterImage *output,
                                                              int threshold);
KIVO_PLUGIN_EXPORT int KIVO_CDECL Optimized_Erode3x3(const CRasterImage *input, CRasterImage *output,
                                                     const RegionOfInterest *region);
KIVO_PLUGIN_EXPORT int KIVO_CDECL Optimized_Dilate3x3(const CRasterImage *input, CRasterImage *output,
                                                      const RegionOfInterest *region);
}

// Each entry has exactly the type that the toolkit calls it through.
static_assert(std::is_same_v<decltype(&Optimized_ConvertImage), OptimizedConvertImageEntry>);
static_assert(std::is_same_v<decltype(&Optimized_ThresholdBinarize), OptimizedThresholdBinarizeEntry>);
static_assert(std::is_same_v<decltype(&Optimized_Erode3x3), OptimizedMorphology3x3Entry>);
static_assert(std::is_same_v<decltype(&Optimized_Dilate3x3), OptimizedMorphology3x3Entry>);
