/*
 * Builds the weights of a Gaussian window, symmetric about the centre. Windows of 1, 3, 5, 7 and 9
 * come from a table; an empty table result sends the rest to the formula. Both work in double and
 * are rounded to float only on return.
 */
#include "kivo/processing/detail/GaussianTaps.h"

#include <cmath>

#include "kivo/processing/detail/FixedMath.h"

namespace kivo::detail {

namespace {

std::vector<double> TableTaps(int window) {
  switch (window) {
    case 1:
      return {1};
    case 3:
      return {0.25, 0.5, 0.25};
    case 5:
      return {0.0625, 0.25, 0.375, 0.25, 0.0625};
    case 7:
      return {0.03125, 0.109375, 0.21875, 0.28125, 0.21875, 0.109375, 0.03125};
    case 9:
      return {4 / 256.0, 13 / 256.0, 30 / 256.0, 51 / 256.0, 60 / 256.0, 51 / 256.0, 30 / 256.0, 13 / 256.0, 4 / 256.0};
    default:
      return {};
  }
}

// x runs over twice the distance from the centre, so that it stays whole.
std::vector<double> ComputedTaps(int window) {
  const double sigma = static_cast<double>(window) * 0.15 + 0.35;
  // With x twice the distance, x * x * scale is -d^2 / (2 sigma^2). Window 11 has sigma 2, so its
  // outermost tap starts as exp(-100 / 32).
  const double scale = -0.125 / (sigma * sigma);
  const int half = (window - 1) / 2;
  std::vector<double> taps(static_cast<std::size_t>(window));
  double sum = 0;
  for (int i = 0, x = 1 - window; i < half; ++i, x += 2) {
    taps[i] = FixedExp(static_cast<double>(x * x) * scale);
    sum += taps[i];
  }
  // The centre tap is exp(0) = 1 before scaling, hence the + 1.
  const double inverse = 1 / (sum * 2 + 1);
  for (int i = 0; i < half; ++i) taps[i] = taps[window - 1 - i] = taps[i] * inverse;
  taps[half] = inverse;
  return taps;
}

}  // namespace

std::vector<float> GaussianTapsOf(int window) {
  std::vector<double> taps = TableTaps(window);
  if (taps.empty()) taps = ComputedTaps(window);
  return {taps.begin(), taps.end()};
}

}  // namespace kivo::detail
