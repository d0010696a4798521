#include "kivo/processing/detail/GaussianMean.h"

#include <cmath>
#include <vector>

#include "kivo/processing/detail/GaussianTaps.h"

namespace kivo::detail {

namespace {

int Clamped(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

// The taps along row y, for every column: tap by tap over the whole row
// (each column's sum still adds its terms in tap order), from a copy of the
// row with its border pixels repeated, so that the loops have no branches.
void FilterRow(const CRasterImage &input, int y, const std::vector<double> &taps, std::vector<double> &padded,
               double *out) {
  const int width = input.width, window = static_cast<int>(taps.size()), radius = window / 2;
  const std::uint8_t *row = input.pixels + static_cast<std::size_t>(y) * width;
  for (int k = 0; k < width + 2 * radius; ++k) padded[k] = row[Clamped(k - radius, width)];
  for (int x = 0; x < width; ++x) out[x] = 0;
  for (int j = 0; j < window; ++j) {
    const double tap = taps[j];
    const double *source = padded.data() + j;
    for (int x = 0; x < width; ++x) out[x] += tap * source[x];
  }
}

}  // namespace

bool GaussianMeanSets(int p, double mean, std::int64_t offset) {
  return p - static_cast<std::int64_t>(std::nearbyint(mean)) > -offset;
}

// A ring of the w filtered rows around the current one.
void ApplyGaussianMean(const CRasterImage &input, CRasterImage &output, int window, std::int64_t offset) {
  const int width = input.width, height = input.height, radius = window / 2;
  const std::vector<float> single = GaussianTapsOf(window);
  const std::vector<double> taps(single.begin(), single.end());
  std::vector<double> ring(static_cast<std::size_t>(window) * width);
  const auto slot = [&](int row) { return ring.data() + static_cast<std::size_t>(row % window) * width; };
  std::vector<int> held(static_cast<std::size_t>(window), -1);  // the row each slot holds
  std::vector<const double *> rows(static_cast<std::size_t>(window));
  std::vector<double> padded(static_cast<std::size_t>(width) + 2 * radius), means(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < window; ++i) {
      const int row = Clamped(y - radius + i, height);
      if (held[row % window] != row) {
        FilterRow(input, row, taps, padded, slot(row));
        held[row % window] = row;
      }
    }
    for (int i = 0; i < window; ++i) rows[i] = slot(Clamped(y - radius + i, height));
    const std::uint8_t *in = input.pixels + static_cast<std::size_t>(y) * width;
    std::uint8_t *out = output.pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) means[x] = 0;
    for (int i = 0; i < window; ++i) {
      const double tap = taps[i];
      const double *filtered = rows[i];
      for (int x = 0; x < width; ++x) means[x] += tap * filtered[x];
    }
    for (int x = 0; x < width; ++x) out[x] = GaussianMeanSets(in[x], means[x], offset) ? 255 : 0;
  }
}

}  // namespace kivo::detail
