#pragma once
// The calling contract between the toolkit and its performance plug-in, the
// one header that both sides compile against: the calling convention, the
// signatures of the four entries that operations call, and the names of all
// entries in slot order. An entry returns nonzero when it has done the whole
// operation, zero to decline. The records cross by address, so their layout
// (kivo/image/RasterImage.h) is part of the contract too.

#include <iterator>
#include <string_view>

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

// Every entry in slot order, the order in which the loader looks them up:
// CALLED(name) for the four that operations call, X(name) for the others.
#define KIVO_PLUGIN_ENTRIES(X, CALLED)           \
  X(Optimized_GaussianSmooth3x3)                 \
  X(Optimized_GaussianSmooth5x5)                 \
  X(Optimized_PrewittX)                          \
  X(Optimized_PrewittY)                          \
  X(Optimized_CalculateGradientImageSobel)       \
  X(Optimized_SobelX)                            \
  X(Optimized_SobelY)                            \
  X(Optimized_CalculateGradientImagePrewitt)     \
  X(Optimized_Laplace1)                          \
  X(Optimized_Laplace2)                          \
  X(Optimized_Canny)                             \
  X(Optimized_Canny_List)                        \
  CALLED(Optimized_Erode3x3)                     \
  CALLED(Optimized_Dilate3x3)                    \
  CALLED(Optimized_ThresholdBinarize)            \
  X(Optimized_ThresholdBinarizeInverse)          \
  X(Optimized_ThresholdFilter)                   \
  X(Optimized_ThresholdFilterInverse)            \
  X(Optimized_CalculateHSVImage)                 \
  X(Optimized_ApplyAffinePointOperation)         \
  X(Optimized_Amplify)                           \
  X(Optimized_Invert)                            \
  X(Optimized_FilterHSV2)                        \
  X(Optimized_Or)                                \
  X(Optimized_Xor)                               \
  X(Optimized_And)                               \
  X(Optimized_Add)                               \
  X(Optimized_AddWithSaturation)                 \
  X(Optimized_Subtract)                          \
  X(Optimized_SubtractWithSaturation)            \
  X(Optimized_AbsoluteDifference)                \
  X(Optimized_Average)                           \
  X(Optimized_Max)                               \
  X(Optimized_Min)                               \
  X(Optimized_MaxValue)                          \
  X(Optimized_MaxValue_Short)                    \
  X(Optimized_MaxValue_Int)                      \
  X(Optimized_MinValue)                          \
  X(Optimized_MinValue_Short)                    \
  X(Optimized_MinValue_Int)                      \
  X(Optimized_MinMaxValue)                       \
  X(Optimized_MinMaxValue_Short)                 \
  X(Optimized_MinMaxValue_Int)                   \
  CALLED(Optimized_ConvertImage)                 \
  X(Optimized_CalculateHarrisInterestPoints)     \
  X(Optimized_NearestNeighbor_TrainGPU)          \
  X(Optimized_NearestNeighbor_ClassifyGPU)       \
  X(Optimized_NearestNeighbor_ClassifyBundleGPU) \
  X(Optimized_NearestNeighbor_CleanupGPU)

// Entry names in slot order; a constant of each file that reads it, so that
// no library defines it as a symbol.
#define KIVO_PLUGIN_ENTRY_NAME(name) #name,
constexpr const char *kPluginEntryNames[] = {KIVO_PLUGIN_ENTRIES(KIVO_PLUGIN_ENTRY_NAME, KIVO_PLUGIN_ENTRY_NAME)};
#undef KIVO_PLUGIN_ENTRY_NAME
static_assert(std::size(kPluginEntryNames) == kPluginEntryCount);

// Positions of the four slots that operations call.
enum PluginSlot : int {
  ePluginErode3x3 = 12,
  ePluginDilate3x3 = 13,
  ePluginThresholdBinarize = 14,
  ePluginConvertImage = 43,
};

static_assert(std::string_view(kPluginEntryNames[ePluginErode3x3]) == "Optimized_Erode3x3");
static_assert(std::string_view(kPluginEntryNames[ePluginDilate3x3]) == "Optimized_Dilate3x3");
static_assert(std::string_view(kPluginEntryNames[ePluginThresholdBinarize]) == "Optimized_ThresholdBinarize");
static_assert(std::string_view(kPluginEntryNames[ePluginConvertImage]) == "Optimized_ConvertImage");
