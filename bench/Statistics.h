#pragma once
// Order statistics of a set of samples.

#include <algorithm>
#include <vector>

namespace KivoBench {

// The q-quantile (0..1) with linear interpolation between order
// statistics; 0 for no samples.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = below + 1 < values.size() ? below + 1 : below;
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

inline double Median(const std::vector<double> &values) { return Quantile(values, 0.5); }

}  // namespace KivoBench
