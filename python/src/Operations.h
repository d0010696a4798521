#pragma once
// The image operations as functions of the extension module.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddOperations(pybind11::module_ &module);

}  // namespace kivo_python
