#include "kivo/workbench/ThresholdMethods.h"

#include "kivo/processing/ImageProcessor.h"

namespace {

int FixedLevel(const CRasterImage & /*grey*/, int userLevel) { return userLevel; }

int OtsuLevel(const CRasterImage &grey, int /*userLevel*/) { return ImageProcessor::OtsuThreshold(grey); }

// One line per method.
constexpr ThresholdMethod methods[] = {
    {"Fixed level", FixedLevel, false},
    {"Otsu", OtsuLevel, true},
};

}  // namespace

std::span<const ThresholdMethod> ThresholdMethods() { return methods; }
