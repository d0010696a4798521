#pragma once
// The automatic levels and the local thresholds.

#include <pybind11/pybind11.h>

#include <optional>

#include "kivo/processing/AutomaticLevels.h"

namespace kivo_python {

void AddThresholds(pybind11::module_ &module);

// The automatic level method of a name ("otsu", "triangle", ...), or none.
std::optional<GlobalLevelMethod> LevelMethodNamed(const std::string &name);

}  // namespace kivo_python
