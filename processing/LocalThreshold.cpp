#include <cstdio>
#include <memory>

#include "kivo/processing/ImageChecks.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/LocalRules.h"
#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/WindowExtremes.h"
#include "kivo/processing/WindowSums.h"

namespace {

constexpr const char *kOperation = "ImageProcessor::LocalThreshold";
constexpr int kLargestWindow = 1023;
constexpr std::int32_t kLargestRationalPart = 1000000;

bool RationalAccepted(CRational value) {
  return value.denominator > 0 && value.denominator <= kLargestRationalPart &&
         value.numerator >= -kLargestRationalPart && value.numerator <= kLargestRationalPart;
}

bool ParametersAccepted(const LocalThresholdParameters &p) {
  return p.window >= 1 && p.window <= kLargestWindow && p.window % 2 == 1 && RationalAccepted(p.k) &&
         RationalAccepted(p.r) && p.r.numerator > 0 && RationalAccepted(p.c) && RationalAccepted(p.t) &&
         p.phansalkarR > 0;
}

template <class Rule>
void ApplyRule(const CRasterImage &input, CRasterImage &output, int radius, WindowBorder border, const Rule &rule) {
  CWindowSums sums(input, radius, border);
  for (int y = 0; y < input.height; ++y) {
    const std::uint8_t *in = input.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(input.width);
    std::uint8_t *out = output.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(output.width);
    sums.VisitRow(
        y, [&](int x, std::int64_t n, std::int64_t s, std::int64_t q) { out[x] = rule(in[x], n, s, q) ? 255 : 0; });
  }
}

// Wolf-Jolion's image-wide values: a first pass of the same sums. The widest
// window is compared by D / n^2 in doubles, and exactly where they are close.
CWolfImageValues WolfImageValues(const CRasterImage &input, int radius) {
  CWolfImageValues values;
  const std::size_t count = static_cast<std::size_t>(input.width) * static_cast<std::size_t>(input.height);
  values.minimum = 255;
  for (std::size_t i = 0; i < count; ++i)
    values.minimum = input.pixels[i] < values.minimum ? input.pixels[i] : values.minimum;
  CWindowSums sums(input, radius, WindowBorder::eClipped);
  double widest = 0;
  for (int y = 0; y < input.height; ++y) {
    sums.VisitRow(y, [&](int, std::int64_t n, std::int64_t s, std::int64_t q) {
      const std::int64_t spread = SpreadOf(n, s, q);
      const double relative = static_cast<double>(spread) / (static_cast<double>(n) * static_cast<double>(n));
      if (relative < widest * (1 - 1e-9)) return;
      // spread / n^2 > widestSpread / widestN^2, exactly.
      if (UnsignedProductOf({values.widestSpread, n, n}) <
          UnsignedProductOf({spread, values.widestN, values.widestN})) {
        values.widestN = n;
        values.widestSpread = spread;
        widest = relative;
      }
    });
  }
  return values;
}

void ApplyMethod(const CRasterImage &input, CRasterImage &output, const LocalThresholdParameters &p) {
  const int radius = p.window / 2;
  switch (p.method) {
    case LocalMethod::eMean:
      return ApplyRule(input, output, radius, WindowBorder::eRepeated, CMeanRule{CeilingOf(p.c)});
    case LocalMethod::eNiblack:
      return ApplyRule(input, output, radius, WindowBorder::eClipped, CNiblackRule{p.k});
    case LocalMethod::eSauvola:
      return ApplyRule(input, output, radius, WindowBorder::eClipped, CSauvolaRule{p.k, p.r});
    case LocalMethod::eWolf:
      return ApplyRule(input, output, radius, WindowBorder::eClipped, CWolfRule{p.k, WolfImageValues(input, radius)});
    case LocalMethod::eNick:
      return ApplyRule(input, output, radius, WindowBorder::eClipped, CNickRule{p.k});
    case LocalMethod::eBradley:
      return ApplyRule(input, output, radius, WindowBorder::eClipped, CBradleyRule{p.t});
    case LocalMethod::ePhansalkar:
      return ApplyRule(input, output, radius, WindowBorder::eClipped,
                       CPhansalkarRule{p.phansalkarK, p.phansalkarP, p.phansalkarQ, p.phansalkarR});
    case LocalMethod::eBernsen:
      return ApplyBernsen(input, output, radius, p.contrastLimit);
  }
}

}  // namespace

void ImageProcessor::LocalThreshold(const CRasterImage &input, CRasterImage &output,
                                    const LocalThresholdParameters &parameters) {
  if (!GreyImagesMatch(input, output, kOperation)) return;
  if (!ParametersAccepted(parameters)) {
    std::printf("error: parameters are not valid for %s\n", kOperation);
    return;
  }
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
