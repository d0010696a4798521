#pragma once
// The table of optional entry points of the performance plug-in. The loader
// fills it before the program's entry function runs; the operations that can
// be taken over read their slot and offer each call to it first. An entry
// returns nonzero when it has done the whole operation, zero to decline.

#include "image/RasterImage.h"

#if defined(__i386__) || defined(_M_IX86)
#define KIVO_CDECL __attribute__((cdecl))
#else
#define KIVO_CDECL
#endif

extern "C" {
typedef int(KIVO_CDECL *OptimizedConvertImageEntry)(const CRasterImage *input, CRasterImage *output,
                                                    int approximateGray, const RegionOfInterest *region);
typedef int(KIVO_CDECL *OptimizedThresholdBinarizeEntry)(const CRasterImage *input, CRasterImage *output,
                                                         int threshold);
typedef int(KIVO_CDECL *OptimizedMorphology3x3Entry)(const CRasterImage *input, CRasterImage *output,
                                                     const RegionOfInterest *region);
// Any slot, before it is cast to the type of the entry that it holds.
typedef void(KIVO_CDECL *PluginEntry)();
}

inline constexpr int kPluginEntryCount = 49;

// Entry names in lookup order.
extern const char *const kPluginEntryNames[kPluginEntryCount];
extern PluginEntry pluginTable[kPluginEntryCount];

// Positions of the four slots that operations call.
enum PluginSlot : int {
  ePluginErode3x3 = 12,
  ePluginDilate3x3 = 13,
  ePluginThresholdBinarize = 14,
  ePluginConvertImage = 43,
};

template <typename Entry>
Entry PluginEntryAt(PluginSlot slot) {
  return reinterpret_cast<Entry>(pluginTable[slot]);
}
