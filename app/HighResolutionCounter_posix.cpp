#include <time.h>

#include "kivo/app/HighResolutionCounter.h"

// The monotonic clock in nanoseconds, so the stopwatch's arithmetic is the
// same as over a counter of 10^9 ticks per second.
std::int64_t CounterFrequency() { return 1000000000; }

std::int64_t CounterValue() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}
