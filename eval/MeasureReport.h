#pragma once
// The measures as kivo-eval prints them: one "name value" line each, or one
// JSON object. The pseudo-measures appear only when they were computed.

#include <string>

#include "kivo/eval/BinarizationMeasures.h"

// Values with four decimals; "undefined" for NaN and "inf" for +infinity.
std::string MeasuresAsText(const BinarizationMeasures &measures);

// Values with ten significant digits; null where undefined or infinite,
// which JSON numbers cannot hold.
std::string MeasuresAsJson(const BinarizationMeasures &measures);
