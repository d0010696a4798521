#pragma once
// Reading and writing image files through the toolkit's readers and writers.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddFiles(pybind11::module_ &module);

}  // namespace kivo_python
