#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/detail/BandThreads.h"
#include "kivo/processing/detail/GaussianMean.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/LocalRows.h"
#include "kivo/processing/detail/LocalRules.h"
#include "kivo/processing/detail/WindowExtremes.h"
#include "kivo/processing/detail/WindowSums.h"

using namespace kivo::detail;

namespace {

constexpr const char *kOperation = "ImageProcessor::LocalThreshold";
constexpr int kLargestWindow = 1023;
constexpr std::int32_t kLargestRationalPart = 1000000;

bool RationalAccepted(CRational value) {
  return value.denominator > 0 && value.denominator <= kLargestRationalPart &&
         value.numerator >= -kLargestRationalPart && value.numerator <= kLargestRationalPart;
}

}  // namespace

bool kivo::detail::LocalParametersAccepted(const LocalThresholdParameters &p) {
  return p.window >= 1 && p.window <= kLargestWindow && p.window % 2 == 1 && RationalAccepted(p.k) &&
         RationalAccepted(p.r) && p.r.numerator > 0 && RationalAccepted(p.c) && RationalAccepted(p.t) &&
         p.phansalkarR > 0;
}

namespace {

// Whether the doubles settle a pixel: not where their two sides lie closer
// than 1e-9 of their size (each side carries only a few roundings of
// 2^-53). A zero right side is exact, and the sign of the left one then
// decides. Both tests are always made: no branch, for the vectoriser.
inline bool Settled(double left, double right) {
  return (right == 0) | (std::fabs(left - right) > 1e-9 * (std::fabs(left) + std::fabs(right)));
}

// nQ - S^2 is exact in doubles while nQ stays below 2^53: windows up to
// this side (n^2 255^2 < 2^53); beyond it, in 64-bit integers.
constexpr int kLargestDoubleSpreadWindow = 609;

std::int64_t IntegerOf(double value) { return static_cast<std::int64_t>(value); }

// The verdicts of a row's first pass, in doubles so that the loop stays
// in one width for the vectoriser: 1 for set, plus 2 where unsettled.
constexpr double kSet = 1, kUnsettled = 2;

// Writes the row from the verdicts, deciding the unsettled pixels exactly.
template <class Rule>
void SettleRow(const Rule &rule, const std::uint8_t *in, const CWindowSums &sums, int width, std::uint8_t *out,
               const double *verdicts) {
  const double *n = sums.Counts(), *s = sums.Sums(), *q = sums.Squares();
  for (int x = 0; x < width; ++x) {
    const int verdict = static_cast<int>(verdicts[x]);
    out[x] = (verdict & 1) != 0 ? 255 : 0;
    if ((verdict & 2) != 0) out[x] = rule.Exact(in[x], IntegerOf(n[x]), IntegerOf(s[x]), IntegerOf(q[x])) ? 255 : 0;
  }
}

// A row of a rule with a root: by the doubles, then exactly where they
// cannot settle it. The first loop has no branches, for the vectoriser.
template <class Rule, bool kSpreadInDoubles>
void DecideRowBy(const Rule &rule, const std::uint8_t *in, const CWindowSums &sums, int width, std::uint8_t *out,
                 std::vector<double> &verdictRow) {
  const double *n = sums.Counts(), *s = sums.Sums(), *q = sums.Squares();
  double *verdicts = verdictRow.data();
  for (int x = 0; x < width; ++x) {
    const double spread = kSpreadInDoubles
                              ? n[x] * q[x] - s[x] * s[x]
                              : static_cast<double>(SpreadOf(IntegerOf(n[x]), IntegerOf(s[x]), IntegerOf(q[x])));
    double left, right;
    rule.Sides(in[x], n[x], s[x], q[x], spread, left, right);
    verdicts[x] = (left - right > 0 ? kSet : 0) + (Settled(left, right) ? 0 : kUnsettled);
  }
  SettleRow(rule, in, sums, width, out, verdicts);
}

template <class Rule>
void DecideRow(const Rule &rule, int window, const std::uint8_t *in, const CWindowSums &sums, int width,
               std::uint8_t *out, std::vector<double> &verdicts) {
  if (window <= kLargestDoubleSpreadWindow) {
    DecideRowBy<Rule, true>(rule, in, sums, width, out, verdicts);
  } else {
    DecideRowBy<Rule, false>(rule, in, sums, width, out, verdicts);
  }
}

// Wolf-Jolion's row: its sides come from 64-bit integers.
void DecideRow(const CWolfRule &rule, int, const std::uint8_t *in, const CWindowSums &sums, int width,
               std::uint8_t *out, std::vector<double> &verdicts) {
  const double *n = sums.Counts(), *s = sums.Sums(), *q = sums.Squares();
  for (int x = 0; x < width; ++x) {
    double left, right;
    rule.Sides(in[x], IntegerOf(n[x]), IntegerOf(s[x]), IntegerOf(q[x]), left, right);
    verdicts[x] = (left - right > 0 ? kSet : 0) + (Settled(left, right) ? 0 : kUnsettled);
  }
  SettleRow(rule, in, sums, width, out, verdicts.data());
}

// A row of a rule that is exact as it stands.
template <class Rule>
void DecideExactRow(const Rule &rule, const std::uint8_t *in, const CWindowSums &sums, int width, std::uint8_t *out) {
  const double *n = sums.Counts(), *s = sums.Sums(), *q = sums.Squares();
  for (int x = 0; x < width; ++x)
    out[x] = rule.Exact(in[x], IntegerOf(n[x]), IntegerOf(s[x]), IntegerOf(q[x])) ? 255 : 0;
}

// Mean-C's rounded mean by one multiplication (see CMeanRule).
void DecideMeanRow(const CMeanRule &rule, const std::uint8_t *in, const CWindowSums &sums, int width,
                   std::uint8_t *out) {
  const double *n = sums.Counts(), *s = sums.Sums();
  const double inverse = 1.0 / (2 * n[0]);
  const int limit = static_cast<int>(-rule.offset);
  for (int x = 0; x < width; ++x) {
    // Truncation is the floor here: the quotient is positive.
    const int mean = static_cast<int>((2 * s[x] + n[x]) * inverse);
    out[x] = in[x] - mean > limit ? 255 : 0;
  }
}

// One rule's rows: window sums from the first row asked for, then each next.
template <class Rule>
class CRuleRows final : public CLocalRows {
 public:
  CRuleRows(CGreyRows &grey, int radius, WindowBorder border, const Rule &rule)
      : grey(grey),
        radius(radius),
        rule(rule),
        sums(grey, radius, border, !kMeanOnly),
        verdicts(static_cast<std::size_t>(grey.Width())) {}

  void Decide(int y, std::uint8_t *out) override {
    sums.NextRow(y);
    const std::uint8_t *in = grey.Row(y);
    const int width = grey.Width();
    if constexpr (std::is_same_v<Rule, CMeanRule>) {
      DecideMeanRow(rule, in, sums, width, out);
    } else if constexpr (std::is_same_v<Rule, CBradleyRule> || std::is_same_v<Rule, CPhansalkarRule>) {
      DecideExactRow(rule, in, sums, width, out);
    } else {
      DecideRow(rule, 2 * radius + 1, in, sums, width, out, verdicts);
    }
  }

 private:
  static constexpr bool kMeanOnly = std::is_same_v<Rule, CMeanRule> || std::is_same_v<Rule, CBradleyRule>;
  CGreyRows &grey;
  const int radius;
  const Rule rule;
  CWindowSums sums;
  std::vector<double> verdicts;
};

template <class Rule>
std::unique_ptr<CLocalRows> RowsOf(CGreyRows &grey, int radius, WindowBorder border, const Rule &rule) {
  return std::make_unique<CRuleRows<Rule>>(grey, radius, border, rule);
}

// Bands of rows run on the toolkit's band threads, each with rows of its
// own whose window sums start at its first row: the same sums, so the same
// pixels, at every thread count. Bernsen and Gaussian-C run on the calling
// thread.
void ApplyMethod(const CRasterImage &input, CRasterImage &output, const LocalThresholdParameters &p) {
  CImageGreyRows grey(input);
  const CWolfImageValues wolf =
      p.method == LocalMethod::eWolf ? WolfImageValues(grey, p.window / 2) : CWolfImageValues();
  const bool oneThread = p.method == LocalMethod::eBernsen || p.method == LocalMethod::eGaussian;
  const long long pixels = static_cast<long long>(input.width) * input.height;
  const int bands = oneThread ? 1 : std::min(BandThreadsFor(pixels, p.threads), input.height);
  RunBands(bands, [&](int band) {
    const int first = static_cast<int>(static_cast<long long>(input.height) * band / bands);
    const int end = static_cast<int>(static_cast<long long>(input.height) * (band + 1) / bands);
    const std::unique_ptr<CLocalRows> rows = MakeLocalRows(grey, p, wolf);
    for (int y = first; y < end; ++y)
      rows->Decide(y, output.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(input.width));
  });
}

}  // namespace

// Wolf-Jolion's image-wide values: a first pass of the same sums. The widest
// window is compared by D / n^2 in doubles, and exactly where they are close.
CWolfImageValues kivo::detail::WolfImageValues(CGreyRows &grey, int radius) {
  CWolfImageValues values;
  values.minimum = 255;
  CWindowSums sums(grey, radius, WindowBorder::eClipped);
  double widest = 0;
  for (int y = 0; y < grey.Height(); ++y) {
    sums.NextRow(y);
    const std::uint8_t *row = grey.Row(y);
    for (int x = 0; x < grey.Width(); ++x) values.minimum = row[x] < values.minimum ? row[x] : values.minimum;
    for (int x = 0; x < grey.Width(); ++x) {
      const std::int64_t n = IntegerOf(sums.Counts()[x]);
      const std::int64_t spread = SpreadOf(n, IntegerOf(sums.Sums()[x]), IntegerOf(sums.Squares()[x]));
      const double relative = static_cast<double>(spread) / (static_cast<double>(n) * static_cast<double>(n));
      if (relative < widest * (1 - 1e-9)) continue;
      // spread / n^2 > widestSpread / widestN^2, exactly.
      if (UnsignedProductOf({values.widestSpread, n, n}) <
          UnsignedProductOf({spread, values.widestN, values.widestN})) {
        values.widestN = n;
        values.widestSpread = spread;
        widest = relative;
      }
    }
  }
  return values;
}

std::unique_ptr<CLocalRows> kivo::detail::MakeLocalRows(CGreyRows &grey, const LocalThresholdParameters &p,
                                                        const CWolfImageValues &wolf) {
  const int radius = p.window / 2;
  switch (p.method) {
    case LocalMethod::eMean:
      return RowsOf(grey, radius, WindowBorder::eRepeated, CMeanRule{CeilingOf(p.c)});
    case LocalMethod::eNiblack:
      return RowsOf(grey, radius, WindowBorder::eClipped, CNiblackRule{p.k});
    case LocalMethod::eSauvola:
      return RowsOf(grey, radius, WindowBorder::eClipped, CSauvolaRule{p.k, p.r});
    case LocalMethod::eWolf:
      return RowsOf(grey, radius, WindowBorder::eClipped, CWolfRule{p.k, wolf});
    case LocalMethod::eNick:
      return RowsOf(grey, radius, WindowBorder::eClipped, CNickRule{p.k});
    case LocalMethod::eBradley:
      return RowsOf(grey, radius, WindowBorder::eClipped, CBradleyRule{p.t});
    case LocalMethod::ePhansalkar:
      return RowsOf(grey, radius, WindowBorder::eClipped,
                    CPhansalkarRule{p.phansalkarK, p.phansalkarP, p.phansalkarQ, p.phansalkarR});
    case LocalMethod::eBernsen:
      return MakeBernsenRows(grey, radius, p.contrastLimit);
    case LocalMethod::eGaussian:
      return MakeGaussianRows(grey, p.window, CeilingOf(p.c));
  }
  return nullptr;
}

LocalThresholdParameters LocalThresholdDefaults(LocalMethod method) {
  LocalThresholdParameters p;
  p.method = method;
  switch (method) {
    case LocalMethod::eGaussian:
      p.window = 101;
      break;
    case LocalMethod::eNiblack:
      p.window = 101;
      p.k = {-12, 10};
      break;
    case LocalMethod::eWolf:
      p.window = 31;
      p.k = {7, 10};
      break;
    case LocalMethod::eNick:
      p.k = {-2, 10};
      break;
    default:
      break;
  }
  return p;
}

void ImageProcessor::LocalThreshold(const CRasterImage &input, CRasterImage &output,
                                    const LocalThresholdParameters &parameters) {
  if (!GreyImagesMatch(input, output, kOperation)) return;
  if (!ParametersValid(LocalParametersAccepted(parameters), kOperation)) return;
  if (input.width == 0 || input.height == 0) return;
  // The windows read rows that the output has not reached yet: in place, the
  // work goes into a temporary image first.
  if (input.pixels == output.pixels) {
    CRasterImage result(input.width, input.height, eGray8);
    ApplyMethod(input, result, parameters);
    CopyImage(result, output);
    return;
  }
  ApplyMethod(input, output, parameters);
}
