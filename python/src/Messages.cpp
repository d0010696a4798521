#include "Messages.h"

#include <mutex>
#include <string>
#include <vector>

#include "kivo/image/detail/MessageSink.h"

using namespace kivo::detail;

namespace kivo_python {

namespace py = pybind11;

namespace {

// Lines printed before Python's logging takes over: the plug-in's load
// lines, printed while this module's static objects are constructed.
std::mutex heldLock;
std::vector<std::string> heldLines;

void HoldLine(const char *line, void *) {
  const std::lock_guard<std::mutex> guard(heldLock);
  heldLines.emplace_back(line);
}

// Runs before the toolkit's own static objects (default priority): the
// plug-in loader's lines never reach the interpreter's standard output.
__attribute__((constructor(101))) void HoldEarlyLines() { SetMessageSink(&HoldLine, nullptr); }

// The logger's level for a line, by the toolkit's prefixes.
int LevelOf(const std::string &line) {
  if (line.rfind("error:", 0) == 0) return 40;  // logging.ERROR
  if (line.rfind("info:", 0) == 0) return 20;   // logging.INFO
  return 30;                                    // logging.WARNING
}

// The logger lives as long as the interpreter: it is never released, since
// the sink may still be called while the interpreter shuts down.
PyObject *logger = nullptr;

void LogLine(const char *line, void *) {
  if (!Py_IsInitialized() || logger == nullptr) return;
  const py::gil_scoped_acquire acquired;
  try {
    const std::string text(line);
    py::handle(logger).attr("log")(LevelOf(text), "%s", text);
  } catch (py::error_already_set &error) {
    error.discard_as_unraisable("kivo message sink");
  }
}

void RouteToLogger(const py::object &newLogger) {
  PyObject *previous = logger;
  logger = newLogger.inc_ref().ptr();
  SetMessageSink(&LogLine, nullptr);
  Py_XDECREF(previous);
  std::vector<std::string> held;
  {
    const std::lock_guard<std::mutex> guard(heldLock);
    held.swap(heldLines);
  }
  for (const std::string &line : held) LogLine(line.c_str(), nullptr);
}

}  // namespace

void AddMessages(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("_route_messages_to", &RouteToLogger, "logger"_a,
             "_route_messages_to(logger)\n--\n\nSends the toolkit's lines, and those held since the module was loaded, "
             "to logger.");
}

}  // namespace kivo_python
