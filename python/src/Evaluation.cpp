/*
 * Scores a binarized image against its ground truth and hands the measures to Python as a dict.
 * Evaluate borrows both images, reduces each to an ink mask and insists on equal sizes before it
 * looks at the optional weights, because these are checked against the truth alone. Masks and
 * weights are complete before the interpreter lock is released for the measuring, and the dict is
 * built once the lock is held again.
 */
#include "Evaluation.h"

#include <pybind11/numpy.h>

#include <string>
#include <utility>
#include <vector>

#include "ArrayImage.h"
#include "kivo/eval/BinarizationMeasures.h"

namespace kivo_python {

namespace {

// One weight per pixel of the truth, in row order, from an array of its
// shape (any real dtype; converted to float64 once).
std::vector<double> WeightsOf(const py::handle &object, const char *name, const InkMask &truth) {
  // ensure() gives an empty object and clears the Python error when the conversion fails, so the
  // test after it is what reports the failure.
  const auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(object);
  if (!array) throw py::type_error(std::string(name) + " must be an array of numbers");
  // ndim comes first because shape(1) throws on an array of one dimension. Rows come first in
  // NumPy: a truth 640 wide and 480 high needs the shape (480, 640).
  if (array.ndim() != 2 || array.shape(0) != truth.height || array.shape(1) != truth.width) {
    throw py::value_error(std::string(name) + " must have the ground truth's shape (" + std::to_string(truth.height) +
                          ", " + std::to_string(truth.width) + ")");
  }
  // c_style made the elements contiguous in row order, so one pointer range copies them all. The
  // copy is needed because the converted array ends with this function.
  return {array.data(), array.data() + array.size()};
}

PseudoWeights PseudoWeightsOf(const py::handle &weights, const InkMask &truth) {
  if (!py::isinstance<py::tuple>(weights) && !py::isinstance<py::list>(weights)) {
    throw py::type_error("weights must be a pair (precision_weights, recall_weights) or None");
  }
  // Borrowing checks nothing itself; it relies on the tuple or list test above.
  const py::sequence pair = py::reinterpret_borrow<py::sequence>(weights);
  if (pair.size() != 2) throw py::value_error("weights must be a pair (precision_weights, recall_weights)");
  PseudoWeights values{WeightsOf(pair[0], "precision_weights", truth), WeightsOf(pair[1], "recall_weights", truth)};
  if (!WeightsFitTruth(truth, values)) {
    // A nonzero return means the warning filters turned the warning into an exception, which is
    // already set and has to be passed on. Otherwise the pair is used although it does not fit.
    if (PyErr_WarnEx(PyExc_UserWarning,
                     "the weights do not fit the ground truth (recall weights off its ink, or precision weights on "
                     "it): the precision weights come first",
                     1) != 0) {
      throw py::error_already_set();
    }
  }
  return values;
}

// The measures under kivo-eval --json's keys, in its order; where the JSON
// writes null, the value itself (NaN, or inf for a PSNR without errors).
py::dict MeasuresDict(const BinarizationMeasures &m) {
  py::dict measures;
  measures["accuracy"] = m.accuracy;
  measures["f_measure"] = m.fMeasure;
  measures["recall"] = m.recall;
  measures["precision"] = m.precision;
  // When pseudo is empty its three keys are left out, not set to None.
  if (m.pseudo) {
    measures["pseudo_f_measure"] = m.pseudo->fMeasure;
    measures["pseudo_recall"] = m.pseudo->recall;
    measures["pseudo_precision"] = m.pseudo->precision;
  }
  measures["mcc"] = m.mcc;
  measures["nrm"] = m.nrm;
  measures["psnr"] = m.psnr;
  measures["drd"] = m.drd;
  return measures;
}

py::dict Evaluate(const py::handle &result, const py::handle &groundTruth, const py::handle &weights) {
  const ArrayImage resultImage = BorrowInput(result, "result", Channels::eGreyOrColour, true);
  const ArrayImage truthImage = BorrowInput(groundTruth, "ground_truth", Channels::eGreyOrColour, true);
  InkMask resultInk = InkOf(*resultImage.record);
  InkMask truthInk = InkOf(*truthImage.record);
  if (!resultInk.SameSize(truthInk)) {
    throw py::value_error("result is " + std::to_string(resultInk.width) + "x" + std::to_string(resultInk.height) +
                          ", its ground truth " + std::to_string(truthInk.width) + "x" +
                          std::to_string(truthInk.height));
  }
  const bool weighted = !weights.is_none();
  // Declared outside the block below because the measuring receives its address; no weights are
  // signalled by a null pointer, not by an empty pair.
  const PseudoWeights pseudoWeights = weighted ? PseudoWeightsOf(weights, truthInk) : PseudoWeights{};
  BinarizationMeasures measures;
  {
    py::gil_scoped_release released;
    measures = MeasureBinarization(resultInk, truthInk, weighted ? &pseudoWeights : nullptr);
  }
  return MeasuresDict(measures);
}

}  // namespace

void AddEvaluation(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("evaluate", &Evaluate, "result"_a, "ground_truth"_a, "weights"_a = py::none(),
             R"(evaluate(result, ground_truth, weights=None)
--

The document binarization contests' measures of result against ground_truth.

Both are uint8 images of one size, grey or colour; ink is a pixel whose every
channel is 0, any other pixel is background, and ink is the positive class.
weights, when given, is the pair (precision_weights, recall_weights) of arrays
of the truth's shape, the contests' weight files of the truth in that order;
a pair that does not fit the truth (recall weights off its ink) warns.
Returns a dict with kivo-eval --json's keys and order: accuracy, f_measure,
recall, precision (percent), pseudo_f_measure, pseudo_recall and
pseudo_precision (with weights only), mcc, nrm, psnr (dB) and drd. A measure
that divides by zero is nan, and the psnr of a result equal to its truth is
inf, where kivo-eval --json writes null.)");
}

}  // namespace kivo_python
