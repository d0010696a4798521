// kivo-eval: the standard binarization measures of one result against its
// ground truth.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "kivo/codecs/ImageCodecs.h"
#include "kivo/eval/BinarizationMeasures.h"
#include "kivo/eval/MeasureReport.h"
#include "kivo/eval/WeightFile.h"

namespace {

// Exit statuses: 1 when the inputs cannot be read or do not match in size, 2 when the command line
// is wrong.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

struct EvalArguments {
  std::string result;
  std::string truth;
  std::vector<std::string> weights;  // the pseudo-precision, then the pseudo-recall file
  bool json = false;
};

// Returns the exit status so that Evaluate can report and leave in one statement. Messages go to
// stderr, which keeps stdout for the report alone.
int Fail(const std::string &message) {
  std::fprintf(stderr, "kivo-eval: %s\n", message.c_str());
  return kFailure;
}

bool ReadInk(const std::string &path, InkMask &mask, std::string &failure) {
  CRasterImage image;
  // ReadImage returns its reason as text, empty on success. The path is put in front so that the
  // user can tell which of the two images failed.
  failure = ReadImage(path, image);
  if (!failure.empty()) {
    failure = path + ": " + failure;
    return false;
  }
  mask = InkOf(image);
  return true;
}

// The order of the steps matters. Sizes are compared before anything indexes both masks together,
// and the weight files are read against the truth's pixel count, which the measures rely on. The
// report is printed last, so a failure leaves stdout empty.
int Evaluate(const EvalArguments &arguments) {
  InkMask result, truth;
  std::string failure;
  if (!ReadInk(arguments.result, result, failure) || !ReadInk(arguments.truth, truth, failure)) return Fail(failure);
  if (!result.SameSize(truth)) {
    return Fail("the result is " + std::to_string(result.width) + "x" + std::to_string(result.height) +
                ", its ground truth " + std::to_string(truth.width) + "x" + std::to_string(truth.height));
  }
  PseudoWeights weights;
  const bool weighted = arguments.weights.size() == 2;
  if (weighted && (!ReadWeightFile(arguments.weights[0], truth.PixelCount(), weights.precision, failure) ||
                   !ReadWeightFile(arguments.weights[1], truth.PixelCount(), weights.recall, failure))) {
    return Fail(failure);
  }
  // A mismatch is a warning only: the measures are still computed and the status stays 0. Swapped
  // files typically end up here, since recall weights are nonzero on ink, where precision weights
  // must be 0.
  if (weighted && !WeightsFitTruth(truth, weights)) {
    std::fprintf(stderr,
                 "kivo-eval: warning: the weight files do not fit the ground truth (recall weights off its ink, "
                 "or precision weights on it): PWEIGHTS comes first\n");
  }
  // Without weights the null pointer leaves the pseudo-measures unset, and the report omits them.
  const BinarizationMeasures measures = MeasureBinarization(result, truth, weighted ? &weights : nullptr);
  const std::string report = arguments.json ? MeasuresAsJson(measures) : MeasuresAsText(measures);
  std::fputs(report.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  CLI::App app(
      "Prints the binarization measures of RESULT against GROUND_TRUTH, as the document\n"
      "binarization contests define them: accuracy, F-measure, recall, precision, the\n"
      "pseudo-measures (with --weights), MCC, NRM, PSNR and DRD. Ink is black (0) in both\n"
      "images; any other pixel is background. Reads BMP, PGM, PPM, PNG and JPEG.",
      "kivo-eval");
  // Adjacent string literals are joined here, so KIVO_VERSION must expand to a quoted string.
  app.set_version_flag("--version", "kivo-eval " KIVO_VERSION);
  // The options below bind to these members by reference, and parse fills them, so the object must
  // live until parsing is done.
  EvalArguments arguments;
  app.add_option("RESULT", arguments.result, "The binarized image")->required();
  app.add_option("GROUND_TRUTH", arguments.truth, "Its ground truth, of the same size")->required();
  app.add_option("--weights", arguments.weights,
                 "The DIBCO pseudo-precision and pseudo-recall weight files of the ground truth")
      ->expected(2)
      ->type_name("PWEIGHTS RWEIGHTS");
  app.add_flag("--json", arguments.json, "One JSON object instead of one line per measure");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    // CLI11 also throws for --help and --version, with exit code 0; app.exit prints their text.
    // Real errors go on to the tool's own message and status.
    if (error.get_exit_code() == 0) return app.exit(error);
    std::fprintf(stderr, "kivo-eval: %s\nRun 'kivo-eval --help' for the options.\n", error.what());
    return kUsageError;
  }
  return Evaluate(arguments);
}
