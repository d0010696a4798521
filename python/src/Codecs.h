#pragma once
// Reading and writing every format of the codecs layer.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddCodecs(pybind11::module_ &module);

}  // namespace kivo_python
