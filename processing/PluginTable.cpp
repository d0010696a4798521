#include "processing/PluginTable.h"

#include "processing/PerformancePlugin.h"

const char *const kPluginEntryNames[kPluginEntryCount] = {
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

PluginEntry pluginTable[kPluginEntryCount] = {};

// The one loader. It sits in this file because every operation that can be
// taken over refers to the table here: a loader in a file of its own would be
// left out of programs linked against the static toolkit library.
namespace {
PerformancePlugin performancePlugin;
}
