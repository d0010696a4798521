#pragma once
// The platform's high-resolution counter, one small file per platform.

#include <cstdint>

// Ticks per second; 0 when the platform has no such counter.
std::int64_t CounterFrequency();
// The current tick count.
std::int64_t CounterValue();
