#include "MorphologyReference.h"

#include <algorithm>

namespace {

struct Range {
  long long first, last;  // inclusive; empty when first > last

  bool Holds(long long v) const { return first <= v && v <= last; }
};

// A region bound pair clamped onto an image side, as the clearing does.
Range ClearedRange(bool hasRegion, int low, int high, int size) {
  if (size <= 0) return {0, -1};
  if (!hasRegion) return {0, size - 1};
  auto clamp = [size](long long v) { return std::clamp<long long>(v, 0, size - 1); };
  return {clamp(low), clamp(high)};
}

// Centres whose block of radius r lies inside the side; with a region, only
// those of the region shrunk by one pixel, the shrunk bounds pulled into that
// range. A side shorter than one block has no centres.
Range ScanRange(bool hasRegion, int low, int high, int size, int r) {
  if (size < 2LL * r + 1) return {0, -1};
  const long long first = r, last = size - r - 1;
  if (!hasRegion) return {first, last};
  return {std::clamp<long long>(low + 1LL, first, last), std::clamp<long long>(high - 1LL, first, last)};
}

}  // namespace

std::vector<std::uint8_t> ExpectedMorphology(const MorphologyCase &c) {
  const int w = c.width, h = c.height;
  const int r = (c.maskSize - 1) / 2;
  const bool hasRegion = c.region != nullptr;
  const RegionOfInterest none{};
  const RegionOfInterest &region = hasRegion ? *c.region : none;

  const Range clearX = ClearedRange(hasRegion, region.minX, region.maxX, w);
  const Range clearY = ClearedRange(hasRegion, region.minY, region.maxY, h);
  const Range scanX = ScanRange(hasRegion, region.minX, region.maxX, w, r);
  const Range scanY = ScanRange(hasRegion, region.minY, region.maxY, h, r);
  auto cleared = [&](int x, int y) { return clearX.Holds(x) && clearY.Holds(y); };
  auto scanned = [&](long long x, long long y) { return scanX.Holds(x) && scanY.Holds(y); };
  auto in = [&](long long x, long long y) { return c.input[y * w + x]; };

  // Where the call writes: the separate output, or in place a scratch image
  // whose bytes outside the cleared area never reach the result.
  std::vector<std::uint8_t> target = c.inPlace ? c.input : c.outputBefore;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cleared(x, y)) target[y * w + x] = 0;

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool set = false;
      if (c.operation == Morphology::eErode) {
        set = scanned(x, y);
        for (int dy = -r; set && dy <= r; ++dy)
          for (int dx = -r; set && dx <= r; ++dx) set = in(x + dx, y + dy) != 0;
      } else {
        for (int dy = -r; !set && dy <= r; ++dy)
          for (int dx = -r; !set && dx <= r; ++dx) set = scanned(x + dx, y + dy) && in(x + dx, y + dy) != 0;
      }
      if (set) target[y * w + x] = 255;
    }
  }

  if (!c.inPlace) return target;
  std::vector<std::uint8_t> result = c.input;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cleared(x, y)) result[y * w + x] = target[y * w + x];
  return result;
}
