#include "kivo/plugin/PluginExport.h"

// The other 45 names of the plug-in table. Nothing in the toolkit calls them
// and their argument lists are not fixed, so none of them does any work:
// each declines every call by returning 0 without touching anything. They
// are exported only so that the loader finds every name and prints no
// "couldn't load symbol" line. Each is defined without parameters; under
// cdecl the caller removes whatever arguments it pushed, so a call with any
// argument list returns safely.
#define KIVO_DECLINING_ENTRY(name) \
  extern "C" KIVO_PLUGIN_EXPORT int KIVO_CDECL name() { return 0; }

KIVO_DECLINING_ENTRY(Optimized_GaussianSmooth3x3)
KIVO_DECLINING_ENTRY(Optimized_GaussianSmooth5x5)
KIVO_DECLINING_ENTRY(Optimized_PrewittX)
KIVO_DECLINING_ENTRY(Optimized_PrewittY)
KIVO_DECLINING_ENTRY(Optimized_CalculateGradientImageSobel)
KIVO_DECLINING_ENTRY(Optimized_SobelX)
KIVO_DECLINING_ENTRY(Optimized_SobelY)
KIVO_DECLINING_ENTRY(Optimized_CalculateGradientImagePrewitt)
KIVO_DECLINING_ENTRY(Optimized_Laplace1)
KIVO_DECLINING_ENTRY(Optimized_Laplace2)
KIVO_DECLINING_ENTRY(Optimized_Canny)
KIVO_DECLINING_ENTRY(Optimized_Canny_List)
KIVO_DECLINING_ENTRY(Optimized_ThresholdBinarizeInverse)
KIVO_DECLINING_ENTRY(Optimized_ThresholdFilter)
KIVO_DECLINING_ENTRY(Optimized_ThresholdFilterInverse)
KIVO_DECLINING_ENTRY(Optimized_CalculateHSVImage)
KIVO_DECLINING_ENTRY(Optimized_ApplyAffinePointOperation)
KIVO_DECLINING_ENTRY(Optimized_Amplify)
KIVO_DECLINING_ENTRY(Optimized_Invert)
KIVO_DECLINING_ENTRY(Optimized_FilterHSV2)
KIVO_DECLINING_ENTRY(Optimized_Or)
KIVO_DECLINING_ENTRY(Optimized_Xor)
KIVO_DECLINING_ENTRY(Optimized_And)
KIVO_DECLINING_ENTRY(Optimized_Add)
KIVO_DECLINING_ENTRY(Optimized_AddWithSaturation)
KIVO_DECLINING_ENTRY(Optimized_Subtract)
KIVO_DECLINING_ENTRY(Optimized_SubtractWithSaturation)
KIVO_DECLINING_ENTRY(Optimized_AbsoluteDifference)
KIVO_DECLINING_ENTRY(Optimized_Average)
KIVO_DECLINING_ENTRY(Optimized_Max)
KIVO_DECLINING_ENTRY(Optimized_Min)
KIVO_DECLINING_ENTRY(Optimized_MaxValue)
KIVO_DECLINING_ENTRY(Optimized_MaxValue_Short)
KIVO_DECLINING_ENTRY(Optimized_MaxValue_Int)
KIVO_DECLINING_ENTRY(Optimized_MinValue)
KIVO_DECLINING_ENTRY(Optimized_MinValue_Short)
KIVO_DECLINING_ENTRY(Optimized_MinValue_Int)
KIVO_DECLINING_ENTRY(Optimized_MinMaxValue)
KIVO_DECLINING_ENTRY(Optimized_MinMaxValue_Short)
KIVO_DECLINING_ENTRY(Optimized_MinMaxValue_Int)
KIVO_DECLINING_ENTRY(Optimized_CalculateHarrisInterestPoints)
KIVO_DECLINING_ENTRY(Optimized_NearestNeighbor_TrainGPU)
KIVO_DECLINING_ENTRY(Optimized_NearestNeighbor_ClassifyGPU)
KIVO_DECLINING_ENTRY(Optimized_NearestNeighbor_ClassifyBundleGPU)
KIVO_DECLINING_ENTRY(Optimized_NearestNeighbor_CleanupGPU)
