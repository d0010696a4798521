#pragma once
// The local thresholds' rows, shared with the rows of their OpenCV peers:
// the 4096x3072 scene's grey frame and the window of the comparison.

#include "bench/BenchFrames.h"

namespace KivoBench {

inline constexpr int kComparedWindow = 27;

// The scene at 4096x3072, or null when the frames lack it.
BenchFrame *LargestScene(std::vector<BenchFrame> &frames);

}  // namespace KivoBench
