#include <cmath>
#include <cstdint>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/detail/FixedMath.h"

using namespace kivo::detail;

namespace {

// The means of the shifted values at most t and above it (t >= 0), each an
// exact integer sum divided once.
void ClassMeans(const GreyHistogram &histogram, int lo, int hi, double t, double &below, double &above) {
  std::uint64_t n0 = 0, s0 = 0, n1 = 0, s1 = 0;
  for (int v = lo; v <= hi; ++v) {
    const std::uint64_t shifted = static_cast<std::uint64_t>(v - lo);
    if (static_cast<double>(shifted) > t) {
      n1 += histogram[v];
      s1 += histogram[v] * shifted;
    } else {
      n0 += histogram[v];
      s0 += histogram[v] * shifted;
    }
  }
  below = static_cast<double>(s0) / static_cast<double>(n0);
  above = static_cast<double>(s1) / static_cast<double>(n1);
}

}  // namespace

// The next t is the logarithmic mean of the two class means, which lies
// strictly between them: both classes stay non-empty at every step.
int LiLevelOfHistogram(const GreyHistogram &histogram) {
  const int lo = FirstFilledBin(histogram);
  if (lo < 0) return 256;
  const int hi = LastFilledBin(histogram);
  if (lo == hi) return lo + 1;
  std::uint64_t count = 0, sum = 0;
  for (int v = lo; v <= hi; ++v) {
    count += histogram[v];
    sum += histogram[v] * static_cast<std::uint64_t>(v - lo);
  }
  constexpr double kTolerance = 0.5;
  double next = static_cast<double>(sum) / static_cast<double>(count);
  double current = -2 * kTolerance;
  while (std::fabs(next - current) > kTolerance) {
    current = next;
    double below = 0, above = 0;
    ClassMeans(histogram, lo, hi, current, below, above);
    next = (below - above) / (FixedLog(below) - FixedLog(above));
  }
  const double level = std::floor(next + static_cast<double>(lo)) + 1;
  return level < 256 ? static_cast<int>(level) : 256;
}
