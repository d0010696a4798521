#include "bench/OpenCvBenchmarks.h"

namespace KivoBench {

// Built without OpenCV: its rows and ratios are left out of the summary.
bool RegisterOpenCvBenchmarks(std::vector<BenchFrame> &) { return false; }

}  // namespace KivoBench
