#include <cstdint>

#include "kivo/processing/GreyHistogram.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/OtsuLevel.h"
#include "kivo/processing/detail/WideUnsigned.h"

using namespace kivo::detail;

namespace kivo::detail {

// With n0, s0 the count and value sum below t and n1, s1 those from t up,
// the between-class variance is, up to the constant factor 1/N^4,
// (s0 n1 - s1 n0)^2 / (n0 n1). Two levels are compared by cross-multiplying
// those fractions in exact integers.
int OtsuLevelOfHistogram(const std::uint32_t (&histogram)[256]) {
  std::uint64_t wide[256];
  for (int v = 0; v < 256; ++v) wide[v] = histogram[v];
  return OtsuLevelOfHistogram(wide);
}

// Below 2^38 pixels every product stays below 2^256: s0 n1 < 2^84, its
// square < 2^168, n0 n1 < 2^76.
int OtsuLevelOfHistogram(const std::uint64_t (&histogram)[256]) {
  std::uint64_t total = 0;
  std::uint64_t totalSum = 0;
  for (int v = 0; v < 256; ++v) {
    total += histogram[v];
    totalSum += histogram[v] * static_cast<std::uint64_t>(v);
  }
  int bestLevel = 1;
  CWideUnsigned bestSquare;      // (s0 n1 - s1 n0)^2 of the best level
  CWideUnsigned bestProduct(1);  // n0 n1 of the best level
  std::uint64_t n0 = 0;
  std::uint64_t s0 = 0;
  for (int t = 1; t < 256; ++t) {
    n0 += histogram[t - 1];
    s0 += histogram[t - 1] * static_cast<std::uint64_t>(t - 1);
    const std::uint64_t n1 = total - n0;
    if (n0 == 0 || n1 == 0) continue;
    const CWideUnsigned a = CWideUnsigned(s0) * CWideUnsigned(n1);
    const CWideUnsigned b = CWideUnsigned(totalSum - s0) * CWideUnsigned(n0);
    const CWideUnsigned difference = a < b ? b - a : a - b;
    const CWideUnsigned square = difference * difference;
    const CWideUnsigned product = CWideUnsigned(n0) * CWideUnsigned(n1);
    // Strictly greater: among equal variances the first, smallest, level stays.
    if (bestSquare * product < square * bestProduct) {
      bestLevel = t;
      bestSquare = square;
      bestProduct = product;
    }
  }
  return bestLevel;
}

}  // namespace kivo::detail

unsigned char ImageProcessor::OtsuThreshold(const CRasterImage &grey) {
  if (!GreyInputAccepted(grey, "ImageProcessor::OtsuThreshold")) return 1;
  std::uint32_t histogram[256] = {};
  if (grey.width > 0 && grey.height > 0) {
    CountGreyValues(grey.pixels, static_cast<std::size_t>(grey.width) * static_cast<std::size_t>(grey.height),
                    histogram);
  }
  return static_cast<unsigned char>(OtsuLevelOfHistogram(histogram));
}
