#pragma once
// The parameters of the local methods as the workbench's parameter
// trackbars set them. Every parameter trackbar runs over the same positions
// (0 to parameterPositions); each parameter maps a position to its value in
// steps fine enough for its use, and every method's defaults sit on a
// position. A method shows its parameters in the order ParametersOf gives,
// one per trackbar, the window first.

#include <span>
#include <string>

#include "kivo/processing/LocalThresholds.h"

enum class LocalParameter { eWindow, eK, eSauvolaR, eC, eT, eContrastLimit, ePhansalkarP, ePhansalkarQ, ePhansalkarR };

inline constexpr int parameterPositions = 400;
// No method has more parameters than this.
inline constexpr int parameterSlots = 5;

// The parameters that method's rule uses.
std::span<const LocalParameter> ParametersOf(LocalMethod method);
// The trackbar position of the parameter's value in parameters.
int PositionOf(LocalParameter parameter, const LocalThresholdParameters &parameters);
// Sets the parameter's value in parameters from a trackbar position, which
// is first raised to the lowest position the parameter allows; returns the
// position used.
int SetFromPosition(LocalParameter parameter, int position, LocalThresholdParameters &parameters);
// The trackbar's label: the parameter's name and value, as "k = -0.20".
std::string ParameterText(LocalParameter parameter, const LocalThresholdParameters &parameters);
