/*
 * Computes the expected erosion or dilation by brute force. ExpectedMorphology derives a cleared
 * and a scanned span for each axis, zeroes the cleared area in a working copy, then writes 255s
 * into that copy while reading only the unchanged input. In place, just the cleared area of the
 * copy reaches the result.
 */
#include "MorphologyStatement.h"

#include <algorithm>

namespace {

struct Span {
  std::int64_t first, last;  // inclusive; empty when first > last
  bool Holds(std::int64_t v) const { return first <= v && v <= last; }
};

// Both ends are clamped, so a region wholly past an edge still covers the edge pixel: 12..15 in
// size 10 gives 9..9. Reversed bounds inside the image give an empty span.
Span Cleared(const RegionOfInterest *region, int low, int high, int size) {
  if (size <= 0) return {0, -1};
  if (region == nullptr) return {0, size - 1};
  return {std::clamp<std::int64_t>(low, 0, size - 1), std::clamp<std::int64_t>(high, 0, size - 1)};
}

Span Scanned(const RegionOfInterest *region, int low, int high, int size, std::int64_t r) {
  // No whole block fits. Returning here also keeps first <= last, which std::clamp requires below.
  if (size < 2 * r + 1) return {0, -1};
  const std::int64_t first = r, last = size - r - 1;
  if (region == nullptr) return {first, last};
  // Widened to 64 bits because a bound may be INT_MAX or INT_MIN. With size 10 and r 1, region
  // 3..6 scans 4..5.
  return {std::clamp<std::int64_t>(low + std::int64_t{1}, first, last),
          std::clamp<std::int64_t>(high - std::int64_t{1}, first, last)};
}

}  // namespace

std::vector<std::uint8_t> ExpectedMorphology(bool erosion, const std::vector<std::uint8_t> &input,
                                             const std::vector<std::uint8_t> &outputBefore, bool inPlace, int width,
                                             int height, int maskSize, const RegionOfInterest *region) {
  // Masks 3 and 4 both give radius 1; mask 2 gives 0, a block of one pixel.
  const std::int64_t r = (std::int64_t{maskSize} - 1) / 2;
  const Span clearX = Cleared(region, region ? region->minX : 0, region ? region->maxX : 0, width);
  const Span clearY = Cleared(region, region ? region->minY : 0, region ? region->maxY : 0, height);
  const Span scanX = Scanned(region, region ? region->minX : 0, region ? region->maxX : 0, width, r);
  const Span scanY = Scanned(region, region ? region->minY : 0, region ? region->maxY : 0, height, r);
  auto at = [width](std::int64_t x, std::int64_t y) { return static_cast<std::size_t>(y * width + x); };

  std::vector<std::uint8_t> target = inPlace ? input : outputBefore;
  for (std::int64_t y = clearY.first; y <= clearY.last; ++y)
    for (std::int64_t x = clearX.first; x <= clearX.last; ++x) target[at(x, y)] = 0;

  for (std::int64_t y = scanY.first; y <= scanY.last; ++y)
    for (std::int64_t x = scanX.first; x <= scanX.last; ++x) {
      if (erosion) {
        bool all = true;
        for (std::int64_t dy = -r; all && dy <= r; ++dy)
          for (std::int64_t dx = -r; all && dx <= r; ++dx) all = input[at(x + dx, y + dy)] != 0;
        if (all) target[at(x, y)] = 255;
      } else if (input[at(x, y)] != 0) {
        // The scan span keeps r pixels from each edge, so these writes stay inside the image,
        // though they may leave the cleared area.
        for (std::int64_t dy = -r; dy <= r; ++dy)
          for (std::int64_t dx = -r; dx <= r; ++dx) target[at(x + dx, y + dy)] = 255;
      }
    }

  if (!inPlace) return target;
  std::vector<std::uint8_t> result = input;
  for (std::int64_t y = clearY.first; y <= clearY.last; ++y)
    for (std::int64_t x = clearX.first; x <= clearX.last; ++x) result[at(x, y)] = target[at(x, y)];
  return result;
}
