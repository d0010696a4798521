/*
 * Reads the Windows performance counter; a failed frequency query becomes 0, which the stopwatch
 * takes as no counter.
 */
#include <windows.h>

#include "kivo/app/HighResolutionCounter.h"

std::int64_t CounterFrequency() {
  LARGE_INTEGER frequency;
  if (!QueryPerformanceFrequency(&frequency)) return 0;
  return frequency.QuadPart;
}

std::int64_t CounterValue() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}
