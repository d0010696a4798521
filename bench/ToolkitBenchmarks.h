#pragma once
// Benchmarks of the toolkit's operations and of the demo's pipeline, each
// with the built-in code and with the plug-in; the mask sizes 2 to 11 of the
// opening with the built-in code.

#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

void RegisterToolkitBenchmarks(std::vector<BenchFrame> &frames);

// Runs the pipeline once with each variant on every frame; true when both
// left the same bytes in the demo's two images.
bool VariantsAgree(std::vector<BenchFrame> &frames);

}  // namespace KivoBench
