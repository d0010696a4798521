#pragma once
// The Gaussian kernel of Gaussian-C, as OpenCV's adaptiveThreshold takes it
// (its single-precision kernel for a window w with no sigma given), so that
// the two agree: sigma = 0.15 w + 0.35; taps e^(-(i - c)^2 / 2 sigma^2)
// divided by their sum, the centre tap being 1 / sum; for w = 1, 3, 5, 7 and
// 9 fixed tables instead; each tap then rounded to single precision.

#include <vector>

namespace kivo::detail {

// w taps, odd w >= 1.
std::vector<float> GaussianTapsOf(int window);

}  // namespace kivo::detail
