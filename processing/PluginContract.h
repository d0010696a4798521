#pragma once
// The calling contract between the toolkit and its performance plug-in, the
// one header that both sides compile against: the calling convention, the
// signatures of the four entries that operations call, and the names of all
// entries in slot order. An entry returns nonzero when it has done the whole
// operation, zero to decline. The records cross by address, so their layout
// (kivo/image/RasterImage.h) is part of the contract too.

#include "kivo/image/RasterImage.h"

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

// Entry names in slot order, the order in which the loader looks them up.
inline constexpr const char *kPluginEntryNames[kPluginEntryCount] = {
    "Optimized_GaussianSmooth3x3",
    "Optimized_GaussianSmooth5x5",
    "Optimized_PrewittX",
    "Optimized_PrewittY",
    "Optimized_CalculateGradientImageSobel",
    "Optimized_SobelX",
    "Optimized_SobelY",
    "Optimized_CalculateGradientImagePrewitt",
    "Optimized_Laplace1",
    "Optimized_Laplace2",
    "Optimized_Canny",
    "Optimized_Canny_List",
    "Optimized_Erode3x3",
    "Optimized_Dilate3x3",
    "Optimized_ThresholdBinarize",
    "Optimized_ThresholdBinarizeInverse",
    "Optimized_ThresholdFilter",
    "Optimized_ThresholdFilterInverse",
    "Optimized_CalculateHSVImage",
    "Optimized_ApplyAffinePointOperation",
    "Optimized_Amplify",
    "Optimized_Invert",
    "Optimized_FilterHSV2",
    "Optimized_Or",
    "Optimized_Xor",
    "Optimized_And",
    "Optimized_Add",
    "Optimized_AddWithSaturation",
    "Optimized_Subtract",
    "Optimized_SubtractWithSaturation",
    "Optimized_AbsoluteDifference",
    "Optimized_Average",
    "Optimized_Max",
    "Optimized_Min",
    "Optimized_MaxValue",
    "Optimized_MaxValue_Short",
    "Optimized_MaxValue_Int",
    "Optimized_MinValue",
    "Optimized_MinValue_Short",
    "Optimized_MinValue_Int",
    "Optimized_MinMaxValue",
    "Optimized_MinMaxValue_Short",
    "Optimized_MinMaxValue_Int",
    "Optimized_ConvertImage",
    "Optimized_CalculateHarrisInterestPoints",
    "Optimized_NearestNeighbor_TrainGPU",
    "Optimized_NearestNeighbor_ClassifyGPU",
    "Optimized_NearestNeighbor_ClassifyBundleGPU",
    "Optimized_NearestNeighbor_CleanupGPU",
};

// Positions of the four slots that operations call.
enum PluginSlot : int {
  ePluginErode3x3 = 12,
  ePluginDilate3x3 = 13,
  ePluginThresholdBinarize = 14,
  ePluginConvertImage = 43,
};
