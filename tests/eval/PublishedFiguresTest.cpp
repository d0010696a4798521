// The measures of the shared page's Sauvola binarization against the
// figures the DIBCO evaluation tools give for it (tests/data/binarization/).

#include <gtest/gtest.h>

#include "tests/eval/SharedPage.h"
#include "tests/support/CaseNames.h"

namespace {

struct PublishedFigure {
  const char *name;
  // Every lambda in kFigures captures nothing, so it converts to this plain function pointer; a
  // row can thus reach a nested pseudo measure or cast an integer count to double.
  double (*measure)(const BinarizationMeasures &);
  double published;
  double tolerance;  // half a unit of the last digit published
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PublishedFigure; failures then show the row's name instead of raw bytes.
void PrintTo(const PublishedFigure &figure, std::ostream *out) { *out << figure.name; }

class PublishedFigures : public ::testing::TestWithParam<PublishedFigure> {};

TEST_P(PublishedFigures, MatchToTheDigitsGiven) {
  const SharedPage *page = LoadedSharedPage();
  // Stops the test here when the page could not be read, before the pointer is dereferenced.
  ASSERT_NE(page, nullptr);
  // The pseudo rows dereference m.pseudo without a check, so the weights have to be passed for
  // them.
  const BinarizationMeasures measures = MeasureBinarization(page->sauvola, page->truth, &page->weights);
  const PublishedFigure &figure = GetParam();
  EXPECT_NEAR(figure.measure(measures), figure.published, figure.tolerance);
}

// F-measure needs the wider tolerance because 93.20467 lies 0.00067 above 93.204, more than half a
// unit (0.0005). The tolerance of 0 for NUBN demands exactly 2112.
const PublishedFigure kFigures[] = {
    {"accuracy", [](const BinarizationMeasures &m) { return m.accuracy; }, 97.671, 0.0005},
    // Published cut off, not rounded: the exact value is 93.20467.
    {"F-measure", [](const BinarizationMeasures &m) { return m.fMeasure; }, 93.204, 0.001},
    {"recall", [](const BinarizationMeasures &m) { return m.recall; }, 91.3811, 0.00005},
    {"precision", [](const BinarizationMeasures &m) { return m.precision; }, 95.1025, 0.00005},
    {"pseudo-F-measure", [](const BinarizationMeasures &m) { return m.pseudo->fMeasure; }, 93.393, 0.0005},
    {"pseudo-recall", [](const BinarizationMeasures &m) { return m.pseudo->recall; }, 92.7954, 0.00005},
    {"pseudo-precision", [](const BinarizationMeasures &m) { return m.pseudo->precision; }, 93.9983, 0.00005},
    {"MCC", [](const BinarizationMeasures &m) { return m.mcc; }, 0.918, 0.0005},
    {"NRM", [](const BinarizationMeasures &m) { return m.nrm; }, 0.048, 0.0005},
    {"PSNR", [](const BinarizationMeasures &m) { return m.psnr; }, 16.329, 0.0005},
    {"DRD", [](const BinarizationMeasures &m) { return m.drd; }, 1.9519, 0.00005},
    {"NUBN", [](const BinarizationMeasures &m) { return static_cast<double>(m.nonUniformBlocks); }, 2112, 0},
};
// Both weight files passed the same count check on loading, so only their values can reveal an
// exchange of the two.
TEST(PublishedWeights, FitTheirGroundTruthInTheirOrderOnly) {
  const SharedPage *page = LoadedSharedPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(WeightsFitTruth(page->truth, page->weights));
  const PseudoWeights swapped{page->weights.recall, page->weights.precision};
  EXPECT_FALSE(WeightsFitTruth(page->truth, swapped));
}

INSTANTIATE_TEST_SUITE_P(SharedPage, PublishedFigures, ::testing::ValuesIn(kFigures), kivotest::CaseName());

}  // namespace
