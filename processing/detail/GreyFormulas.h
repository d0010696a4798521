#pragma once
// The toolkit's two grey formulas, in integer arithmetic. The performance
// plug-in's scalar kernels use the same expressions, so that both compute
// exactly the same bytes.

#include <cstdint>

// BT.601 luma weights in units of 1/32768 (they add up to 32768); adding half
// of 32768 before the shift rounds to the nearest integer.
inline std::uint8_t WeightedGreyOf(int red, int green, int blue) {
  return static_cast<std::uint8_t>((9797 * red + 19235 * green + 3736 * blue + 16384) >> 15);
}

// The quarter-weight grey (R + 2G + B) / 4, rounded.
inline std::uint8_t QuarterWeightGreyOf(int red, int green, int blue) {
  return static_cast<std::uint8_t>((red + 2 * green + blue + 2) >> 2);
}
