/*
 * Times the pipeline from C++ so that no Python call falls inside the measured loop. The arguments
 * are checked and the arrays wrapped first, then the interpreter lock is released and a steady
 * clock brackets the loop. AddTiming publishes the function to Python, where a bad call count or a
 * missing output raises ValueError.
 */
#include "Timing.h"

#include <chrono>
#include <string>

#include "ArrayImage.h"
#include "kivo/processing/BinarizePipeline.h"

namespace kivo_python {

namespace {

// Seconds per call of calls pipelines with binarize's defaults from image
// into out, both wrapped once before the clock starts.
double PipelineSeconds(const py::handle &image, const py::handle &out, int calls, int threads) {
  if (calls < 1) throw py::value_error("calls must be at least 1, not " + std::to_string(calls));
  if (out.is_none()) throw py::value_error("out must be an array, allocated before");
  ArrayImage input = BorrowInput(image, "image", Channels::eGreyOrColour, false);
  ArrayImage output = BorrowOutput(out, input.record->width, input.record->height, eGray8);
  SeparateFromOutput(input, output, false);
  ImageProcessor::BinarizePipelineSettings settings;
  settings.approximateGray = true;
  settings.threads = threads;
  // Released only after the checks, which raise Python exceptions and handle Python objects; the
  // lock is taken again when this leaves scope.
  py::gil_scoped_release released;
  const auto start = std::chrono::steady_clock::now();
  for (int call = 0; call < calls; ++call) ImageProcessor::RunBinarizePipeline(*input.record, *output.record, settings);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // calls is at least 1 here, so 0.5 s over 100 calls gives 0.005.
  return elapsed.count() / calls;
}

}  // namespace

void AddTiming(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("_pipeline_seconds", &PipelineSeconds, "image"_a, "out"_a, "calls"_a, "threads"_a = 0,
             "_pipeline_seconds(image, out, calls, threads=0)\n--\n\n"
             "Seconds per call of binarize(image, out=out, threads=threads)'s pipeline, called calls times from C++.");
}

}  // namespace kivo_python
