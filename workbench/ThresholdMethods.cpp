#include "kivo/workbench/ThresholdMethods.h"

#include "kivo/processing/AutomaticLevels.h"

namespace {

int FixedLevel(const CRasterImage & /*grey*/, int userLevel) { return userLevel; }

// A method that gives no level for this picture leaves the user's.
template <GlobalLevelMethod method>
int AutomaticLevelOf(const CRasterImage &grey, int userLevel) {
  const int level = ImageProcessor::AutomaticLevel(grey, method);
  return level < 0 ? userLevel : level;
}

// One line per method.
constexpr ThresholdMethod methods[] = {
    {"Fixed level", FixedLevel, false},
    {"Otsu", AutomaticLevelOf<GlobalLevelMethod::eOtsu>, true},
    {"Triangle", AutomaticLevelOf<GlobalLevelMethod::eTriangle>, true},
    {"IsoData", AutomaticLevelOf<GlobalLevelMethod::eIsoData>, true},
    {"Li", AutomaticLevelOf<GlobalLevelMethod::eLi>, true},
    {"Yen", AutomaticLevelOf<GlobalLevelMethod::eYen>, true},
    {"Mean", AutomaticLevelOf<GlobalLevelMethod::eMean>, true},
    {"Minimum", AutomaticLevelOf<GlobalLevelMethod::eMinimum>, true},
};

}  // namespace

std::span<const ThresholdMethod> ThresholdMethods() { return methods; }
