#pragma once
// What showing a frame costs the native window system: SetImage of the grey
// result and of the colour frame into its display buffer, beside a memcpy of
// as many bytes as that buffer holds, for the 640x480 and 1920x1080 scene
// frames. (The Win32 window system's SetImage is priced under Wine by
// probes/SetImageProbe.cpp.)

#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

void RegisterDisplayBenchmarks(std::vector<BenchFrame> &frames);

// The GTK window system's own SetImage, into a hidden image window; nothing
// is registered when no X display can be opened. Returns whether it was.
bool RegisterGtkDisplayBenchmarks(const std::vector<const BenchFrame *> &frames);

// Registers one display benchmark under "<kind>/<size>/<operation>/<variant>".
void RegisterDisplayBenchmark(const BenchFrame &frame, const char *operation, const char *variant,
                              void (*body)(const BenchFrame &frame, void *context), void *context);

}  // namespace KivoBench
