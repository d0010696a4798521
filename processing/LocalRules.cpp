/*
 * Decides a pixel by Phansalkar's rule in doubles and rounds a rational up to an integer.
 */
#include "kivo/processing/detail/LocalRules.h"

#include <cmath>

#include "kivo/processing/detail/FixedMath.h"

namespace kivo::detail {

bool CPhansalkarRule::Exact(int value, std::int64_t n, std::int64_t s, std::int64_t sq) const {
  const double scale = 255.0 * static_cast<double>(n);
  const double mean = static_cast<double>(s) / scale;
  const double deviation = std::sqrt(static_cast<double>(SpreadOf(n, s, sq))) / scale;
  const double threshold = mean * (1.0 + p * FixedExp(-q * mean) + k * (deviation / r - 1.0));
  return static_cast<double>(value) / 255.0 > threshold;
}

std::int64_t CeilingOf(CRational value) {
  const std::int64_t a = value.numerator, b = value.denominator;
  // Division truncates towards zero, already the ceiling for a negative a: -7 / 2 gives -3, while
  // 7 / 2 needs the added b - 1 to give 4.
  return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

}  // namespace kivo::detail
