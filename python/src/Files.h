#pragma once
// Reading and writing image files through the toolkit's readers and writers.

#include <pybind11/pybind11.h>

#include <string>

namespace kivo_python {

// A str, bytes or os.PathLike as the file system's own bytes.
std::string FileName(const pybind11::handle &path);

// Raises the built-in exception named (FileNotFoundError, OSError...).
[[noreturn]] void RaiseBuiltin(const char *exception, const std::string &message);

void AddFiles(pybind11::module_ &module);

}  // namespace kivo_python
