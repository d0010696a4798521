#include <cstdint>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/detail/WideUnsigned.h"

using namespace kivo::detail;

// With n0, s0 the count and value sum up to c and n1, s1 those above it, the
// mean of the two class means lies in [c, c + 1) exactly when
// 2c n0 n1 <= s0 n1 + s1 n0 < (2c + 2) n0 n1, compared in exact integers.
int IsoDataLevelOfHistogram(const GreyHistogram &histogram) {
  const int lo = FirstFilledBin(histogram);
  if (lo < 0) return 256;
  const int hi = LastFilledBin(histogram);
  std::uint64_t total = 0;
  std::uint64_t totalSum = 0;
  for (int v = lo; v <= hi; ++v) {
    total += histogram[v];
    totalSum += std::uint64_t{histogram[v]} * static_cast<std::uint64_t>(v);
  }
  std::uint64_t n0 = 0;
  std::uint64_t s0 = 0;
  for (int c = lo; c < hi; ++c) {
    n0 += histogram[c];
    s0 += std::uint64_t{histogram[c]} * static_cast<std::uint64_t>(c);
    const std::uint64_t n1 = total - n0;
    const CWideUnsigned twiceMean =
        CWideUnsigned(s0) * CWideUnsigned(n1) + CWideUnsigned(totalSum - s0) * CWideUnsigned(n0);
    const CWideUnsigned product = CWideUnsigned(n0) * CWideUnsigned(n1);
    const CWideUnsigned low = CWideUnsigned(2 * static_cast<std::uint64_t>(c)) * product;
    const CWideUnsigned high = CWideUnsigned(2 * static_cast<std::uint64_t>(c) + 2) * product;
    if (!(twiceMean < low) && twiceMean < high) return c + 1;
  }
  return hi + 1;
}
