/*
 * Checks the mapping between trackbar positions and local threshold parameters, once for each
 * method listed in the cases. One test sends the defaults to positions and back, and another feeds
 * positions inside and outside the range to the toolkit and looks at its output. The label texts
 * are checked separately, with the defaults as their input.
 */
#include <gtest/gtest.h>

#include "kivo/processing/LocalThresholds.h"
#include "kivo/workbench/LocalParameters.h"
#include "tests/support/CaseNames.h"

namespace {

struct MethodCase {
  const char *name;
  LocalMethod method;
  size_t parameterCount;
};

class LocalParametersTest : public ::testing::TestWithParam<MethodCase> {};

bool SameParameters(const LocalThresholdParameters &a, const LocalThresholdParameters &b) {
  const auto same = [](const CRational &x, const CRational &y) {
    // Fractions are compared by cross-multiplying, so 1/2 equals 50/100 because 1 * 100 == 50 * 2.
    // Widening to long long first keeps the products from overflowing int.
    return static_cast<long long>(x.numerator) * y.denominator == static_cast<long long>(y.numerator) * x.denominator;
  };
  return a.window == b.window && same(a.k, b.k) && same(a.r, b.r) && same(a.c, b.c) && same(a.t, b.t) &&
         a.contrastLimit == b.contrastLimit && a.phansalkarK == b.phansalkarK && a.phansalkarP == b.phansalkarP &&
         a.phansalkarQ == b.phansalkarQ && a.phansalkarR == b.phansalkarR;
}

// The method's defaults sit on trackbar positions: setting every parameter
// from its own position changes nothing.
TEST_P(LocalParametersTest, TheDefaultsSitOnPositions) {
  const MethodCase &c = GetParam();
  ASSERT_EQ(ParametersOf(c.method).size(), c.parameterCount);
  // The workbench shows one trackbar per slot, so a method with more parameters than slots could
  // not show them all.
  ASSERT_LE(c.parameterCount, static_cast<size_t>(parameterSlots));
  EXPECT_EQ(ParametersOf(c.method).front(), LocalParameter::eWindow);
  const LocalThresholdParameters defaults = LocalThresholdDefaults(c.method);
  // The same set goes through the whole loop, so the last comparison also fails when setting one
  // parameter disturbs another.
  LocalThresholdParameters set = defaults;
  for (const LocalParameter parameter : ParametersOf(c.method))
    EXPECT_EQ(SetFromPosition(parameter, PositionOf(parameter, defaults), set), PositionOf(parameter, defaults));
  EXPECT_TRUE(SameParameters(set, defaults));
}

// Every position the trackbars reach gives parameters that the toolkit
// takes: the result is binary, never the untouched output.
TEST_P(LocalParametersTest, EveryPositionGivesParametersTheToolkitTakes) {
  const MethodCase &c = GetParam();
  CRasterImage grey(3, 3, eGray8), output(3, 3, eGray8);
  for (int i = 0; i < 9; ++i) grey.pixels[i] = static_cast<unsigned char>(i * 30);
  for (const LocalParameter parameter : ParametersOf(c.method))
    for (const int position : {-5, 0, 1, 199, 200, 201, parameterPositions, parameterPositions + 5}) {
      LocalThresholdParameters parameters = LocalThresholdDefaults(c.method);
      parameters.window = 1;  // the window's own positions are checked with the rest
      // The return value is the position really used, which can differ from the one asked for: -5
      // has to come back as 0 or more. Reading the position from the parameters must then give
      // that same value.
      const int used = SetFromPosition(parameter, position, parameters);
      EXPECT_GE(used, 0);
      EXPECT_LE(used, parameterPositions);
      EXPECT_EQ(PositionOf(parameter, parameters), used) << ParameterText(parameter, parameters);
      // 7 is neither 0 nor 255, so a call that leaves the output alone fails below. It is refilled
      // for each position, or the binary result of the pass before would hide that.
      for (int i = 0; i < 9; ++i) output.pixels[i] = 7;
      ImageProcessor::LocalThreshold(grey, output, parameters);
      for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(output.pixels[i] == 0 || output.pixels[i] == 255)
            << ParameterText(parameter, parameters) << " at position " << position;
    }
}

// The count includes the window: sauvola's 3 are the window, k and R.
INSTANTIATE_TEST_SUITE_P(
    Methods, LocalParametersTest,
    ::testing::Values(MethodCase{"mean C", LocalMethod::eMean, 2}, MethodCase{"gaussian C", LocalMethod::eGaussian, 2},
                      MethodCase{"niblack", LocalMethod::eNiblack, 2}, MethodCase{"sauvola", LocalMethod::eSauvola, 3},
                      MethodCase{"wolf", LocalMethod::eWolf, 2}, MethodCase{"nick", LocalMethod::eNick, 2},
                      MethodCase{"bradley", LocalMethod::eBradley, 2}, MethodCase{"bernsen", LocalMethod::eBernsen, 2},
                      MethodCase{"phansalkar", LocalMethod::ePhansalkar, 5}),
    kivotest::CaseName());

TEST(LocalParameterTextTest, NamesEachValue) {
  // The values are the methods' defaults, so a changed default fails here as well as a changed
  // number of decimals.
  LocalThresholdParameters parameters = LocalThresholdDefaults(LocalMethod::ePhansalkar);
  EXPECT_EQ(ParameterText(LocalParameter::eWindow, parameters), "Window = 51");
  EXPECT_EQ(ParameterText(LocalParameter::eK, parameters), "k = 0.35");
  EXPECT_EQ(ParameterText(LocalParameter::ePhansalkarR, parameters), "R = 0.5000");
  parameters = LocalThresholdDefaults(LocalMethod::eBradley);
  EXPECT_EQ(ParameterText(LocalParameter::eT, parameters), "t = 20.00 %");
  EXPECT_EQ(ParameterText(LocalParameter::eK, LocalThresholdDefaults(LocalMethod::eNiblack)), "k = -1.20");
}

}  // namespace
