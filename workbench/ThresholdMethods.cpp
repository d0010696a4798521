/*
 * Holds the table of binarizing methods and the functions that choose a level for the global ones.
 * A caller picks a row by its index and looks at its kind first: a fixed or automatic row has a
 * chooseLevel to call, a local row has null there and names its LocalMethod instead. In a global
 * row the local field is only a filler value and must not be read as a choice.
 */
#include "kivo/workbench/ThresholdMethods.h"

#include "kivo/processing/AutomaticLevels.h"

namespace {

int FixedLevel(const CRasterImage & /*grey*/, int userLevel) { return userLevel; }

// A method that gives no level for this picture leaves the user's.
template <GlobalLevelMethod method>
int AutomaticLevelOf(const CRasterImage &grey, int userLevel) {
  // A negative level means that the method found none, and 0 is a valid level, hence the test for
  // below zero.
  const int level = ImageProcessor::AutomaticLevel(grey, method);
  return level < 0 ? userLevel : level;
}

// One line per method.
constexpr ThresholdMethod methods[] = {
    {"Fixed level", MethodKind::eFixed, FixedLevel, {}},
    {"Otsu", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eOtsu>, {}},
    {"Triangle", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eTriangle>, {}},
    {"IsoData", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eIsoData>, {}},
    {"Li", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eLi>, {}},
    {"Yen", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eYen>, {}},
    {"Mean", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eMean>, {}},
    {"Minimum", MethodKind::eAutomatic, AutomaticLevelOf<GlobalLevelMethod::eMinimum>, {}},
    {"Mean-C", MethodKind::eLocal, nullptr, LocalMethod::eMean},
    {"Gaussian-C", MethodKind::eLocal, nullptr, LocalMethod::eGaussian},
    {"Niblack", MethodKind::eLocal, nullptr, LocalMethod::eNiblack},
    {"Sauvola", MethodKind::eLocal, nullptr, LocalMethod::eSauvola},
    {"Wolf-Jolion", MethodKind::eLocal, nullptr, LocalMethod::eWolf},
    {"NICK", MethodKind::eLocal, nullptr, LocalMethod::eNick},
    {"Bradley-Roth", MethodKind::eLocal, nullptr, LocalMethod::eBradley},
    {"Bernsen", MethodKind::eLocal, nullptr, LocalMethod::eBernsen},
    {"Phansalkar", MethodKind::eLocal, nullptr, LocalMethod::ePhansalkar},
};

}  // namespace

// The span refers to a constant array that lasts as long as the program, so callers may keep it.
// The workbench stores a method as its index here and returns to index 0 for the fixed level, so
// the first row must stay first.
std::span<const ThresholdMethod> ThresholdMethods() { return methods; }
