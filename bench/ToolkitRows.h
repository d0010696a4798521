#pragma once
// Helpers for rows of the toolkit's operations, for the benchmark's files
// that add rows of their own.

#include <functional>
#include <string>

#include "bench/BenchFrames.h"
#include "bench/Protocol.h"

namespace KivoBench {

// The demo's per-frame work, into the demo's images: grey, threshold 39 in
// place, erosion and dilation with maskSize.
void DemoPipeline(BenchFrame &f, int maskSize);

// "<kind>/<size>/<operation>/<variant>"
std::string RowName(const BenchFrame &f, const std::string &operation, const std::string &variant);

// A row of f running body, with the built-in code (pluginThreads 0: the
// plug-in slots are emptied around each sample) or with the plug-in on
// pluginThreads threads.
Row VariantRow(const BenchFrame &f, const std::string &operation, const std::string &variant, int pluginThreads,
               std::function<void()> body);

}  // namespace KivoBench
