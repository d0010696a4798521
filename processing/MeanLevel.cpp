/*
 * Returns one more than the histogram's mean grey value rounded down, or 256 when it counts no
 * pixels.
 */
#include <cstdint>

#include "kivo/processing/AutomaticLevels.h"

int MeanLevelOfHistogram(const GreyHistogram &histogram) {
  std::uint64_t count = 0;
  std::uint64_t sum = 0;
  for (int v = 0; v < 256; ++v) {
    count += histogram[v];
    sum += std::uint64_t{histogram[v]} * static_cast<std::uint64_t>(v);
  }
  if (count == 0) return 256;
  return static_cast<int>(sum / count) + 1;
}
