#pragma once
// The local thresholds pixel by pixel, from window sums and extremes taken
// directly (sums from a table of prefix sums in 64-bit integers, extremes by
// looking at every pixel of each window row, then at every row), deciding each pixel with the rules
// the operation uses. Shares nothing with the operation's running sums and
// queues.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/LocalThresholds.h"

namespace kivotest {

std::vector<std::uint8_t> ReferenceLocalThreshold(const CRasterImage &grey, const LocalThresholdParameters &parameters);

}  // namespace kivotest
