#pragma once
// The toolkit's diagnostic lines in Python's logging.

#include <pybind11/pybind11.h>

namespace kivo_python {

void AddMessages(pybind11::module_ &module);

}  // namespace kivo_python
