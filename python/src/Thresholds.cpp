/*
 * Offers the automatic global levels and the local thresholds to Python, and supplies the name
 * lookup and parameter conversion that binarize uses as well. A method name goes through
 * LevelMethodNamed to an enum value, from which AutomaticLevel computes a level. Local parameters
 * arrive as plain numbers and pairs, which LocalParameters packs into the toolkit's structure
 * before LocalThreshold runs; LocalDefaults goes the opposite way.
 */
#include "Thresholds.h"

#include <pybind11/stl.h>

#include <string>

#include "ArrayImage.h"

namespace kivo_python {

namespace {

// The one table that decides which names are accepted. The error messages here and in ChooseLevel
// list the names by hand, so a new entry must be added there too.
constexpr std::pair<const char *, GlobalLevelMethod> kLevelNames[] = {
    {"otsu", GlobalLevelMethod::eOtsu},       {"triangle", GlobalLevelMethod::eTriangle},
    {"isodata", GlobalLevelMethod::eIsoData}, {"li", GlobalLevelMethod::eLi},
    {"yen", GlobalLevelMethod::eYen},         {"mean", GlobalLevelMethod::eMean},
    {"minimum", GlobalLevelMethod::eMinimum}};

// The name is resolved before the image is borrowed, so an unknown method is reported even when
// the image is unsuitable as well.
py::object AutomaticLevel(const py::handle &image, const std::string &method, bool copy) {
  const std::optional<GlobalLevelMethod> chosen = LevelMethodNamed(method);
  if (!chosen) {
    throw py::value_error("method must be otsu, triangle, isodata, li, yen, mean or minimum, not '" + method + "'");
  }
  const ArrayImage input = BorrowInput(image, "image", Channels::eGrey, copy);
  int level = 0;
  {
    py::gil_scoped_release released;
    level = ImageProcessor::AutomaticLevel(*input.record, *chosen);
  }
  // A negative level is the sign for "no level" and becomes None; 0 to 256 are returned as they
  // are, although threshold() does not take 256.
  if (level < 0) return py::none();
  return py::int_(level);
}

// kivo.local_threshold (kivo/_thresholds.py) checks and converts the
// parameters.
py::array LocalThreshold(const py::handle &image, int method, int window, const std::array<Rational, 4> &krct,
                         int contrast, const std::array<double, 4> &phansalkar, const py::handle &out, bool copy) {
  const LocalThresholdParameters parameters = LocalParameters(method, window, krct, contrast, phansalkar);
  ArrayImage input = BorrowInput(image, "image", Channels::eGrey, copy);
  ArrayImage output = BorrowOutput(out, input.record->width, input.record->height, eGray8);
  // True, as for the other grey operations that may write over their own input.
  SeparateFromOutput(input, output, true);
  {
    py::gil_scoped_release released;
    ImageProcessor::LocalThreshold(*input.record, *output.record, parameters);
  }
  return output.array;
}

// The method's defaults, as the command takes them: window, k, r, c, t (as
// numerator-denominator pairs), contrast, and Phansalkar's k, r, p, q.
py::tuple LocalDefaults(int method) {
  const LocalThresholdParameters d = LocalThresholdDefaults(static_cast<LocalMethod>(method));
  // Numerator and denominator stay separate integers, so a fraction such as 1/5 reaches Python
  // exactly, as (1, 5), and not as a rounded float.
  auto pair = [](const CRational &value) { return py::make_tuple(value.numerator, value.denominator); };
  // Ten items in a flat tuple, told apart only by position. LocalParameters takes the same values
  // grouped: items 1 to 4 as krct, and the last four as phansalkar.
  return py::make_tuple(d.window, pair(d.k), pair(d.r), pair(d.c), pair(d.t), d.contrastLimit, d.phansalkarK,
                        d.phansalkarR, d.phansalkarP, d.phansalkarQ);
}

}  // namespace

// Converts without checking: ranges and the method number must have been verified by the Python
// callers. It stands outside the unnamed namespace because BinarizeLocalCall uses it too.
LocalThresholdParameters LocalParameters(int method, int window, const std::array<Rational, 4> &krct, int contrast,
                                         const std::array<double, 4> &phansalkar) {
  LocalThresholdParameters parameters;
  parameters.method = static_cast<LocalMethod>(method);
  parameters.window = window;
  // This order gives the positions in krct their meaning and must keep four entries, one for each
  // pair: krct[2] = (1, 5) sets c to 1/5.
  CRational *rationals[] = {&parameters.k, &parameters.r, &parameters.c, &parameters.t};
  for (std::size_t i = 0; i < krct.size(); ++i) *rationals[i] = {krct[i].first, krct[i].second};
  parameters.contrastLimit = contrast;
  // The positions follow the same k, r, p, q order in which LocalDefaults returns them.
  parameters.phansalkarK = phansalkar[0];
  parameters.phansalkarR = phansalkar[1];
  parameters.phansalkarP = phansalkar[2];
  parameters.phansalkarQ = phansalkar[3];
  return parameters;
}

// Compares exactly, so "Otsu" is not found. An unknown name gives an empty result rather than an
// exception, which lets each caller word its own message.
std::optional<GlobalLevelMethod> LevelMethodNamed(const std::string &name) {
  for (const auto &[known, method] : kLevelNames) {
    if (name == known) return method;
  }
  return std::nullopt;
}

void AddThresholds(py::module_ &module) {
  using namespace pybind11::literals;
  module.def("automatic_level", &AutomaticLevel, "image"_a, "method"_a = "otsu", py::kw_only(), "copy"_a = true,
             R"(automatic_level(image, method='otsu', *, copy=True)
--

The level a method chooses from the histogram of a grey image, for threshold().

method: 'otsu' (Otsu's between-class variance), 'triangle' (the triangle
method), 'isodata' (the iterated intermeans), 'li' (minimum cross entropy),
'yen' (maximum correlation), 'mean' (floor of the mean grey + 1), 'minimum'
(the lowest bin between the two peaks of the smoothed histogram). Pixels
>= the level are set; a level of 256 sets none (threshold() takes 0..255:
binarize(image, method) clears the image then). None when the method gives
no level (minimum, for a histogram that never shows two peaks). Computed
exactly, the same on every platform; the levels of kivo-binarize --threshold.)");
  // pybind11/stl.h converts the two groups from Python sequences and demands exactly four elements
  // in each; another length is a TypeError before LocalThreshold is entered.
  module.def("_local_threshold", &LocalThreshold,
             "_local_threshold(image, method, window, krct, contrast, phansalkar, out, copy)\n--\n\n"
             "kivo.local_threshold with its parameters checked and converted.");
  module.def(
      "_local_defaults", &LocalDefaults, "method"_a,
      "_local_defaults(method)\n--\n\nA local method's default parameters, as kivo-binarize --local takes them.");
}

}  // namespace kivo_python
