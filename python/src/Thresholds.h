#pragma once
// The automatic levels and the local thresholds.

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/LocalThresholds.h"

namespace kivo_python {

void AddThresholds(pybind11::module_ &module);

// The automatic level method of a name ("otsu", "triangle", ...), or none.
std::optional<GlobalLevelMethod> LevelMethodNamed(const std::string &name);

using Rational = std::pair<std::int32_t, std::int32_t>;

// A local method's parameters as kivo/_thresholds.py checks and converts
// them: the method's index, the window, k, r, c and t as rationals, the
// contrast limit, and Phansalkar's k, r, p and q.
LocalThresholdParameters LocalParameters(int method, int window, const std::array<Rational, 4> &krct, int contrast,
                                         const std::array<double, 4> &phansalkar);

}  // namespace kivo_python
