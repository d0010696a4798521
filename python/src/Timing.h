#pragma once
// The C++ side of the package's speed comparison: the pipeline called from
// C++ alone, into images allocated before, as a C++ program would call it.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddTiming(pybind11::module_ &module);

}  // namespace kivo_python
