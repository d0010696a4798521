/*
 * Converts between integer positions, as a slider would give, and the fields of
 * LocalThresholdParameters, and formats those fields as text. ParametersOf tells which parameters
 * a method uses; PositionOf and SetFromPosition then read or write one of them through the same
 * ScaleOf entry, so the two directions stay inverse on the grid of positions. The method field
 * must be set before k is read, written or shown, since it decides which of two fields holds k.
 */
#include "kivo/workbench/LocalParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using P = LocalParameter;

constexpr LocalParameter meanParameters[] = {P::eWindow, P::eC};
constexpr LocalParameter kParameters[] = {P::eWindow, P::eK};
constexpr LocalParameter sauvolaParameters[] = {P::eWindow, P::eK, P::eSauvolaR};
constexpr LocalParameter bradleyParameters[] = {P::eWindow, P::eT};
constexpr LocalParameter bernsenParameters[] = {P::eWindow, P::eContrastLimit};
constexpr LocalParameter phansalkarParameters[] = {P::eWindow, P::eK, P::ePhansalkarP, P::ePhansalkarQ,
                                                   P::ePhansalkarR};

// Positions map to value = (position + offset) / divisor; the window alone
// is 2 * position + 1, so that it stays odd.
struct Scale {
  // lowest is the smallest position allowed. It is 1 for both R parameters, which keeps a value
  // set from a position above zero.
  int offset, divisor, lowest;
};

Scale ScaleOf(LocalParameter parameter) {
  switch (parameter) {
    case P::eWindow:
      return {0, 1, 0};
    case P::eK:
      return {-200, 100, 0};  // -2.00 to 2.00
    case P::eSauvolaR:
      return {0, 1, 1};  // 1 to 400 grey levels
    case P::eC:
      return {-200, 1, 0};  // -200 to 200 grey levels
    case P::eT:
      return {0, 4, 0};  // 0 to 100 percent
    case P::eContrastLimit:
      return {0, 1, 0};
    case P::ePhansalkarP:
      return {0, 100, 0};  // 0 to 4
    case P::ePhansalkarQ:
      return {0, 10, 0};  // 0 to 40
    case P::ePhansalkarR:
      return {0, 400, 1};  // above 0, to 1
  }
  return {0, 1, 0};
}

// Inverts the mapping by value * divisor - offset, rounded to the nearest position. For k = 1/5
// that is 20 + 200 = 220. The denominator must not be zero, and the result may lie outside the
// range until PositionOf clamps it.
int PositionOfRational(const CRational &value, const Scale &scale) {
  return static_cast<int>(std::lround(static_cast<double>(value.numerator) * scale.divisor / value.denominator)) -
         scale.offset;
}

int PositionOfDouble(double value, const Scale &scale) {
  return static_cast<int>(std::lround(value * scale.divisor)) - scale.offset;
}

// value with that many decimals.
std::string Decimal(double value, int decimals) {
  // snprintf cuts off whatever doesn't fit in the 48 bytes, terminator included.
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// The span points into constant arrays that live as long as the program, so callers may keep it.
std::span<const LocalParameter> ParametersOf(LocalMethod method) {
  switch (method) {
    case LocalMethod::eMean:
    case LocalMethod::eGaussian:
      return meanParameters;
    case LocalMethod::eSauvola:
      return sauvolaParameters;
    case LocalMethod::eBradley:
      return bradleyParameters;
    case LocalMethod::eBernsen:
      return bernsenParameters;
    case LocalMethod::ePhansalkar:
      return phansalkarParameters;
    case LocalMethod::eNiblack:
    case LocalMethod::eWolf:
    case LocalMethod::eNick:
      // These three share window and k, the list returned after the switch.
      break;
  }
  return kParameters;
}

// Leaves parameters untouched: a value between two positions goes to a nearby one, and one beyond
// the range to the nearest end, so the position may stand for a slightly different value than the
// stored one.
int PositionOf(LocalParameter parameter, const LocalThresholdParameters &parameters) {
  const Scale scale = ScaleOf(parameter);
  int position = 0;
  switch (parameter) {
    case P::eWindow:
      // Window 15 gives 7. An even 16 also gives 7, which SetFromPosition would turn into 15.
      position = (parameters.window - 1) / 2;
      break;
    case P::eK:
      // Phansalkar's k is a double in a field of its own; the other methods share the rational k.
      position = parameters.method == LocalMethod::ePhansalkar ? PositionOfDouble(parameters.phansalkarK, scale)
                                                               : PositionOfRational(parameters.k, scale);
      break;
    case P::eSauvolaR:
      position = PositionOfRational(parameters.r, scale);
      break;
    case P::eC:
      position = PositionOfRational(parameters.c, scale);
      break;
    case P::eT:
      position = PositionOfRational(parameters.t, scale);
      break;
    case P::eContrastLimit:
      position = parameters.contrastLimit;
      break;
    case P::ePhansalkarP:
      position = PositionOfDouble(parameters.phansalkarP, scale);
      break;
    case P::ePhansalkarQ:
      position = PositionOfDouble(parameters.phansalkarQ, scale);
      break;
    case P::ePhansalkarR:
      position = PositionOfDouble(parameters.phansalkarR, scale);
      break;
  }
  return std::clamp(position, scale.lowest, parameterPositions);
}

// Changes just the one field that belongs to parameter and returns the position after clamping, so
// that a caller can correct a control that was out of range.
int SetFromPosition(LocalParameter parameter, int position, LocalThresholdParameters &parameters) {
  const Scale scale = ScaleOf(parameter);
  position = std::clamp(position, scale.lowest, parameterPositions);
  // Both forms are prepared and the switch picks the one its field takes. For k at position 220
  // they are 20 over 100 and 0.2; the rational is built from whole numbers, without binary
  // rounding.
  const CRational rational{position + scale.offset, scale.divisor};
  const double real = static_cast<double>(position + scale.offset) / scale.divisor;
  switch (parameter) {
    case P::eWindow:
      parameters.window = 2 * position + 1;
      break;
    case P::eK:
      if (parameters.method == LocalMethod::ePhansalkar)
        parameters.phansalkarK = real;
      else
        parameters.k = rational;
      break;
    case P::eSauvolaR:
      parameters.r = rational;
      break;
    case P::eC:
      parameters.c = rational;
      break;
    case P::eT:
      parameters.t = rational;
      break;
    case P::eContrastLimit:
      parameters.contrastLimit = position;
      break;
    case P::ePhansalkarP:
      parameters.phansalkarP = real;
      break;
    case P::ePhansalkarQ:
      parameters.phansalkarQ = real;
      break;
    case P::ePhansalkarR:
      parameters.phansalkarR = real;
      break;
  }
  return position;
}

// The decimals follow the step of each scale, so neighbouring positions read differently: t moves
// by 0.25 and needs two, Phansalkar's R by 1/400 = 0.0025 and needs four.
std::string ParameterText(LocalParameter parameter, const LocalThresholdParameters &parameters) {
  const auto real = [](const CRational &value) { return static_cast<double>(value.numerator) / value.denominator; };
  switch (parameter) {
    case P::eWindow:
      return "Window = " + std::to_string(parameters.window);
    case P::eK:
      return "k = " +
             Decimal(parameters.method == LocalMethod::ePhansalkar ? parameters.phansalkarK : real(parameters.k), 2);
    case P::eSauvolaR:
      return "R = " + Decimal(real(parameters.r), 0);
    case P::eC:
      return "C = " + Decimal(real(parameters.c), 0);
    case P::eT:
      return "t = " + Decimal(real(parameters.t), 2) + " %";
    case P::eContrastLimit:
      return "L = " + std::to_string(parameters.contrastLimit);
    case P::ePhansalkarP:
      return "p = " + Decimal(parameters.phansalkarP, 2);
    case P::ePhansalkarQ:
      return "q = " + Decimal(parameters.phansalkarQ, 1);
    case P::ePhansalkarR:
      return "R = " + Decimal(parameters.phansalkarR, 4);
  }
  // Reached only when parameter holds none of the listed values.
  return {};
}
