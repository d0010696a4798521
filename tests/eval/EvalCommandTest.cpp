// kivo-eval run as a program: its report of the shared page, the formats it
// reads, its failures and usage errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/CommandRunner.h"
#include "tests/eval/SharedPage.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Runs the kivo-eval program through RunCommand and checks its exit status, standard output and
// standard error. A report goes to standard output with status 0, even when a measure is undefined
// or a warning was given. Unusable input ends with status 1 and a wrong command line with 2, both
// with a message on standard error and an empty standard output. The shared page serves most
// tests, and the fixtures built on TemporaryFolderTest add inputs made on the spot.
const std::string kEval = KIVO_EVAL;

const std::string kResult = SharedPagePath("2JohnC1V3-Sauvola.pgm");
const std::string kTruth = SharedPagePath("2JohnC1V3-GroundTruth.pgm");
const std::string kPrecisionWeights = SharedPagePath("2JohnC1V3-GroundTruth_PWeights.dat");
const std::string kRecallWeights = SharedPagePath("2JohnC1V3-GroundTruth_RWeights.dat");

// The text is compared whole, so order, labels and decimals are all fixed. The values hang
// together: the F-measure is 2 * 91.3811 * 95.1025 / (91.3811 + 95.1025) = 93.2047.
TEST(EvalCommand, PrintsEveryMeasureOfTheSharedPage) {
  const CommandResult run = RunCommand(kEval, {kResult, kTruth, "--weights", kPrecisionWeights, kRecallWeights});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "accuracy 97.6715\nF-measure 93.2047\nrecall 91.3811\nprecision 95.1025\n"
            "pseudo-F-measure 93.3930\npseudo-recall 92.7954\npseudo-precision 93.9983\n"
            "MCC 0.9183\nNRM 0.0481\nPSNR 16.3292\nDRD 1.9519\n");
}

TEST(EvalCommand, SwappedWeightFilesAreReported) {
  const CommandResult run = RunCommand(kEval, {kResult, kTruth, "--weights", kRecallWeights, kPrecisionWeights});
  // Swapped files draw a warning and not an error, so the run still succeeds and prints the
  // pseudo-measures.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "kivo-eval: warning: the weight files do not fit the ground truth (recall weights off its ink, or "
            "precision weights on it): PWEIGHTS comes first\n");
  EXPECT_NE(run.out.find("pseudo-recall "), std::string::npos) << run.out;
}

TEST(EvalCommand, JsonWithoutWeightsLeavesOutThePseudoMeasures) {
  const CommandResult run = RunCommand(kEval, {"--json", kResult, kTruth});
  EXPECT_EQ(run.status, 0) << run.err;
  // JSON carries ten significant digits where the plain report has four decimals: 97.67148727
  // against 97.6715.
  EXPECT_EQ(run.out,
            "{\"accuracy\": 97.67148727, \"f_measure\": 93.20466501, \"recall\": 91.38111407, "
            "\"precision\": 95.10247741, \"mcc\": 0.9182699259, \"nrm\": 0.04807690162, "
            "\"psnr\": 16.32921383, \"drd\": 1.951865119}\n");
}

class EvalCommandFiles : public kivotest::TemporaryFolderTest {};

TEST_F(EvalCommandFiles, UndefinedAndInfiniteValues) {
  // The truth against itself: PSNR infinite. A blank page against itself:
  // no ink, no non-uniform block, so recall, precision and DRD undefined.
  const CommandResult same = RunCommand(kEval, {kTruth, kTruth});
  // With no differing pixel the PSNR divides by an error of zero, which the plain report shows as
  // inf.
  EXPECT_NE(same.out.find("\nPSNR inf\nDRD 0.0000\n"), std::string::npos) << same.out;
  // JSON has no number for infinity, so the same value becomes null there.
  EXPECT_NE(RunCommand(kEval, {"--json", kTruth, kTruth}).out.find("\"psnr\": null, \"drd\": 0}"), std::string::npos);
  const std::string blank = PathOf("blank.pgm");
  // The page is a single 8x8 block of white, hence uniform, which leaves the DRD nothing to divide
  // by.
  std::ofstream(blank, std::ios::binary) << "P5\n8 8\n255\n" << std::string(64, '\xFF');
  const CommandResult none = RunCommand(kEval, {blank, blank});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("recall undefined\nprecision undefined\n"), std::string::npos) << none.out;
  EXPECT_NE(none.out.find("DRD undefined\n"), std::string::npos) << none.out;
}

TEST_F(EvalCommandFiles, PngInputsGiveTheSameReport) {
  // The shell's own lookup decides, so a machine without the tool skips the test instead of
  // failing it.
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick makes the PNG inputs";
  const std::string result = PathOf("result.png"), truth = PathOf("truth.png");
  // The two PNG files are made differently, the result reduced to black and white and the truth
  // stored as greyscale, colour type 0.
  ASSERT_EQ(std::system(("convert '" + kResult + "' -monochrome '" + result + "'").c_str()), 0);
  ASSERT_EQ(std::system(("convert '" + kTruth + "' -define png:color-type=0 '" + truth + "'").c_str()), 0);
  const CommandResult png = RunCommand(kEval, {result, truth});
  EXPECT_EQ(png.status, 0) << png.err;
  // The PGM run supplies the expected text, so this test needs no change when the report's wording
  // does.
  EXPECT_EQ(png.out, RunCommand(kEval, {kResult, kTruth}).out);
}

struct FailureCase {
  const char *name;
  std::vector<std::string> arguments;  // "SHORT" stands for a weight file of three values
  int status;
  const char *message;  // a regular expression searched for in standard error
};
void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

class EvalCommandFailures : public kivotest::TemporaryFolderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EvalCommandFailures, StatusAndMessage) {
  // The file's path is known only while the test runs, so the table holds the word SHORT and the
  // loop below puts the path in.
  const std::string shortWeights = PathOf("short.dat");
  std::ofstream(shortWeights) << "0 0 0";
  std::vector<std::string> arguments;
  for (const std::string &argument : GetParam().arguments)
    arguments.push_back(argument == "SHORT" ? shortWeights : argument);
  const CommandResult run = RunCommand(kEval, arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  // Messages that start with a full path leave out the ^, because the folder in front of the file
  // name varies.
  EXPECT_TRUE(std::regex_search(run.err, std::regex(GetParam().message))) << run.err;
  EXPECT_EQ(run.out, "");
}

const std::string kColour = std::string(KIVO_TEST_DATA_DIR) + "/rgb7x5.ppm";

// The rows copy kResult, kTruth, kPrecisionWeights and kColour, so the table must stay below them:
// objects like these are initialised in the order of their definitions. The 311787 pixels are the
// page's 707 * 441.
const FailureCase kFailures[] = {
    {"MissingResult", {"missing.pgm", kTruth}, 1, "^kivo-eval: missing.pgm: No such file or directory\n$"},
    {"UnreadableTruth", {kResult, KIVO_TEST_DATA_DIR "/README.md"}, 1, "README.md: unknown image format"},
    {"SizesDiffer", {kColour, kTruth}, 1, "^kivo-eval: the result is 7x5, its ground truth 707x441\n$"},
    {"WeightsOfTheWrongCount",
     {kResult, kTruth, "--weights", kPrecisionWeights, "SHORT"},
     1,
     "short.dat: 3 values for the 311787 pixels\n$"},
    {"OneWeightFile", {kResult, kTruth, "--weights", kPrecisionWeights}, 2, "--weights"},
    {"NoGroundTruth", {kResult}, 2, "GROUND_TRUTH is required"},
    {"UnknownOption", {"--colour", kResult, kTruth}, 2, "--colour"},
};
INSTANTIATE_TEST_SUITE_P(Table, EvalCommandFailures, ::testing::ValuesIn(kFailures), kivotest::CaseName());

TEST(EvalCommand, HelpAndVersion) {
  const CommandResult help = RunCommand(kEval, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kivo-eval [OPTIONS] RESULT GROUND_TRUTH"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--weights PWEIGHTS RWEIGHTS"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--json"), std::string::npos) << help.out;
  // The literals are joined at compile time, so KIVO_VERSION has to be defined as a quoted string.
  EXPECT_EQ(RunCommand(kEval, {"--version"}).out, "kivo-eval " KIVO_VERSION "\n");
}

}  // namespace
