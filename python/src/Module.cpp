// The extension module kivo._kivo: the toolkit's operations on NumPy arrays.

#include <pybind11/pybind11.h>

#include <string>

#include "Codecs.h"
#include "Evaluation.h"
#include "Files.h"
#include "Messages.h"
#include "Operations.h"
#include "Thresholds.h"
#include "Timing.h"
#include "kivo/processing/detail/PerformancePlugin.h"

namespace {

bool LoadPluginFrom(const std::string &directory) {
  pybind11::gil_scoped_release released;
  return kivo::detail::LoadPerformancePluginFrom(directory);
}

}  // namespace

PYBIND11_MODULE(_kivo, module) {
  using namespace pybind11::literals;
  // Each docstring starts with its Python signature in the interpreter's own
  // form, so that help() and inspect.signature() show the real defaults.
  pybind11::options options;
  options.disable_function_signatures();
  module.doc() = "The Kivo toolkit's image operations on uint8 NumPy arrays.";
  module.attr("__version__") = KIVO_VERSION;
  kivo_python::AddOperations(module);
  kivo_python::AddThresholds(module);
  kivo_python::AddFiles(module);
  kivo_python::AddCodecs(module);
  kivo_python::AddEvaluation(module);
  kivo_python::AddMessages(module);
  kivo_python::AddTiming(module);
  module.def("_load_plugin_from", &LoadPluginFrom, "directory"_a,
             "_load_plugin_from(directory)\n--\n\n"
             "Loads the performance plug-in from directory unless one is loaded; True when one is.");
}
