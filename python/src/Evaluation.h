#pragma once
// The binarization measures of a result against its ground truth.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddEvaluation(pybind11::module_ &module);

}  // namespace kivo_python
