#include <cstdint>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/detail/WideUnsigned.h"

using namespace kivo::detail;

// With N the pixel count, C0, C1 the counts up to c and above it and R0, R1
// the sums of squared counts there, the criterion is (C0 C1)^2 / (R0 R1)
// (the powers of N cancel). Two candidates are compared by cross-multiplying:
// each side stays below 2^248.
int YenLevelOfHistogram(const GreyHistogram &histogram) {
  const int lo = FirstFilledBin(histogram);
  if (lo < 0) return 256;
  const int hi = LastFilledBin(histogram);
  std::uint64_t total = 0;
  std::uint64_t totalSquares = 0;
  for (int v = lo; v <= hi; ++v) {
    total += histogram[v];
    totalSquares += std::uint64_t{histogram[v]} * histogram[v];
  }
  int best = lo;
  CWideUnsigned bestTop;
  CWideUnsigned bestBottom(1);
  std::uint64_t c0 = 0;
  std::uint64_t r0 = 0;
  for (int c = lo; c < hi; ++c) {
    c0 += histogram[c];
    r0 += std::uint64_t{histogram[c]} * histogram[c];
    const CWideUnsigned split(c0 * (total - c0));
    const CWideUnsigned top = split * split;
    const CWideUnsigned bottom = CWideUnsigned(r0) * CWideUnsigned(totalSquares - r0);
    if (c == lo || bestTop * bottom < top * bestBottom) {
      best = c;
      bestTop = top;
      bestBottom = bottom;
    }
  }
  return best + 1;
}
