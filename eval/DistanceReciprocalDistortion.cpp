/*
 * Computes the distance-reciprocal distortion and the block count that normalises it.
 * DistanceReciprocalDistortion adds up DistortionAt over the pixels where the masks differ, then
 * divides the total by NonUniformBlockCount. The blocks are counted on the truth alone, so the
 * divisor is the same for every result measured against it. One index serves both masks, which
 * must therefore have the same size.
 */
#include <array>
#include <cmath>
#include <limits>

#include "kivo/eval/BinarizationMeasures.h"

namespace {

constexpr int kBlockRadius = 2;  // the 5x5 block around a differing pixel
constexpr int kBlockSide = 2 * kBlockRadius + 1;
constexpr int kUniformitySide = 8;

using WeightMatrix = std::array<std::array<double, kBlockSide>, kBlockSide>;

// 1 / distance from the centre, 0 at the centre, scaled to sum to 1.
WeightMatrix NormalisedReciprocalDistances() {
  WeightMatrix weights{};
  double sum = 0;
  for (int dy = -kBlockRadius; dy <= kBlockRadius; ++dy) {
    for (int dx = -kBlockRadius; dx <= kBlockRadius; ++dx) {
      // The centre would divide by zero; skipping it leaves the 0 from the initialiser.
      if (dx == 0 && dy == 0) continue;
      const double weight = 1 / std::sqrt(static_cast<double>(dx * dx + dy * dy));
      weights[dy + kBlockRadius][dx + kBlockRadius] = weight;
      sum += weight;
    }
  }
  for (auto &row : weights) {
    for (double &weight : row) weight /= sum;
  }
  return weights;
}

// Compares the truth around (x, y) with the ink the result wrote there. A lone ink pixel amid 5x5
// truth background collects all 24 weights, about 1 in total. At an image corner 8 neighbours
// remain, and their weights are not scaled up to make up for the rest.
double DistortionAt(const InkMask &truth, int x, int y, std::uint8_t resultInk, const WeightMatrix &weights) {
  double distortion = 0;
  for (int dy = -kBlockRadius; dy <= kBlockRadius; ++dy) {
    const int row = y + dy;
    if (row < 0 || row >= truth.height) continue;
    for (int dx = -kBlockRadius; dx <= kBlockRadius; ++dx) {
      const int column = x + dx;
      if (column < 0 || column >= truth.width) continue;
      const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(truth.width) + column;
      if (truth.ink[i] != resultInk) distortion += weights[dy + kBlockRadius][dx + kBlockRadius];
    }
  }
  return distortion;
}

}  // namespace

std::int64_t NonUniformBlockCount(const InkMask &truth) {
  std::int64_t count = 0;
  const std::size_t width = static_cast<std::size_t>(truth.width);
  // A height of 20 gives tops 0 and 8; the last 4 rows belong to no block.
  for (int top = 0; top + kUniformitySide <= truth.height; top += kUniformitySide) {
    for (int left = 0; left + kUniformitySide <= truth.width; left += kUniformitySide) {
      int inkPixels = 0;
      for (int y = top; y < top + kUniformitySide; ++y) {
        for (int x = left; x < left + kUniformitySide; ++x) inkPixels += truth.ink[y * width + x];
      }
      // The sum runs from 0 to 64, so 1 to 63 means a mixed block.
      if (inkPixels != 0 && inkPixels != kUniformitySide * kUniformitySide) ++count;
    }
  }
  return count;
}

double DistanceReciprocalDistortion(const InkMask &result, const InkMask &truth) {
  // Built on the first call and shared by later ones, as the table does not depend on the images.
  static const WeightMatrix weights = NormalisedReciprocalDistances();
  double total = 0;
  for (int y = 0; y < truth.height; ++y) {
    for (int x = 0; x < truth.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(truth.width) + x;
      if (result.ink[i] != truth.ink[i]) total += DistortionAt(truth, x, y, result.ink[i], weights);
    }
  }
  const std::int64_t blocks = NonUniformBlockCount(truth);
  return blocks != 0 ? total / static_cast<double>(blocks) : std::numeric_limits<double>::quiet_NaN();
}
