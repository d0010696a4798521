#pragma once
// The same frames through OpenCV, single-threaded, when the benchmark was
// built with it: cvtColor to grey, threshold, and a 3x3 opening.

#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

// Returns false (and registers nothing) when OpenCV was not available.
bool RegisterOpenCvBenchmarks(std::vector<BenchFrame> &frames);

}  // namespace KivoBench
