#include "kivo/processing/detail/FixedMath.h"

#include <cmath>
#include <limits>

namespace kivo::detail {

namespace {

constexpr double kLn2High = 0.693147180369123816490;  // ln 2 to 32 bits
constexpr double kLn2Low = 1.90821492927058770002e-10;

}  // namespace

// x = m 2^e with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh(s) with
// s = (m - 1) / (m + 1), |s| < 0.1716, whose odd series is cut where its
// terms fall below 2^-60 of the sum; ln 2 in two parts keeps e ln 2 exact.
double FixedLog(double x) {
  if (x == 0) return -std::numeric_limits<double>::infinity();
  int exponent = 0;
  double mantissa = std::frexp(x, &exponent);
  if (mantissa < 0.70710678118654752440) {
    mantissa *= 2;
    exponent -= 1;
  }
  const double s = (mantissa - 1) / (mantissa + 1);
  const double s2 = s * s;
  double series = 1.0 / 25;
  for (int k = 23; k >= 1; k -= 2) series = series * s2 + 1.0 / k;
  const double e = exponent;
  return e * kLn2High + (2 * s * series + e * kLn2Low);
}

// x = j ln 2 + f with |f| <= ln 2 / 2 (j ln 2 exact in two parts); e^f by its
// Taylor series to the 14th power, whose rest is below 2^-58 of e^f, with
// the factors 1/k rounded once.
double FixedExp(double x) {
  static constexpr double kInverse[15] = {0,       1,       1.0 / 2, 1.0 / 3,  1.0 / 4,  1.0 / 5,  1.0 / 6, 1.0 / 7,
                                          1.0 / 8, 1.0 / 9, 0.1,     1.0 / 11, 1.0 / 12, 1.0 / 13, 1.0 / 14};
  const double j = std::floor(x * 1.44269504088896340736 + 0.5);
  const double f = (x - j * kLn2High) - j * kLn2Low;
  double series = 1;
  for (int k = 14; k >= 1; --k) series = 1 + series * f * kInverse[k];
  return std::ldexp(series, static_cast<int>(j));
}

}  // namespace kivo::detail
