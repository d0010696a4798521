#include <cstdint>

#include "kivo/processing/AutomaticLevels.h"

// Every product stays below 2^40: the distances are exact 64-bit integers.
int TriangleLevelOfHistogram(const GreyHistogram &histogram) {
  const int lo = FirstFilledBin(histogram);
  if (lo < 0) return 256;
  const int hi = LastFilledBin(histogram);
  const int lowEnd = lo > 0 ? lo - 1 : lo;
  const int highEnd = hi < 255 ? hi + 1 : hi;
  int peak = 0;
  for (int v = 1; v < 256; ++v) {
    if (histogram[v] > histogram[peak]) peak = v;
  }
  const std::int64_t height = histogram[peak];
  const bool tailAbove = peak - lowEnd < highEnd - peak;
  // x counts from the tail's end: the grey value itself, or 255 less it.
  const auto countAt = [&](int x) { return std::int64_t{histogram[tailAbove ? 255 - x : x]}; };
  const int end = tailAbove ? 255 - highEnd : lowEnd;
  const int top = tailAbove ? 255 - peak : peak;
  int chosen = end;
  std::int64_t best = 0;
  for (int x = end + 1; x <= top; ++x) {
    const std::int64_t distance = height * x - std::int64_t{top - end} * countAt(x);
    if (distance > best) {
      best = distance;
      chosen = x;
    }
  }
  if (!tailAbove) return chosen;
  const int level = 255 - chosen + 2;
  return level < 256 ? level : 256;
}
