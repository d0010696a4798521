#pragma once
// Gaussian-C: the window's Gaussian mean g with the taps of GaussianTaps.h,
// the border repeated, in double precision in one fixed order (along each
// row, then down the columns), rounded half to even to a grey level; a
// pixel is set when p - g > -ceil(C). OpenCV's adaptiveThreshold takes the
// same mean in single precision: the two agree on every pixel but those
// whose mean lies within its rounding of a half grey level. The cost grows
// with w; the extra memory is w + 2 rows of doubles.

#include <cstdint>
#include <memory>

#include "kivo/processing/detail/LocalRows.h"

namespace kivo::detail {

std::unique_ptr<CLocalRows> MakeGaussianRows(CGreyRows &grey, int window, std::int64_t offset);

// The decision of one pixel from its Gaussian mean.
bool GaussianMeanSets(int p, double mean, std::int64_t offset);

}  // namespace kivo::detail
