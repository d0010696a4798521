#include "kivo/processing/GaussianMean.h"

#include <cmath>
#include <vector>

#include "kivo/processing/GaussianTaps.h"

namespace {

int Clamped(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

// The taps along row y, for every column.
void FilterRow(const CRasterImage &input, int y, const std::vector<double> &taps, double *out) {
  const int width = input.width, radius = static_cast<int>(taps.size()) / 2;
  const std::uint8_t *row = input.pixels + static_cast<std::size_t>(y) * width;
  for (int x = 0; x < width; ++x) {
    double sum = 0;
    for (int j = 0; j < static_cast<int>(taps.size()); ++j) sum += taps[j] * row[Clamped(x - radius + j, width)];
    out[x] = sum;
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
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < window; ++i) {
      const int row = Clamped(y - radius + i, height);
      if (held[row % window] != row) {
        FilterRow(input, row, taps, slot(row));
        held[row % window] = row;
      }
    }
    for (int i = 0; i < window; ++i) rows[i] = slot(Clamped(y - radius + i, height));
    const std::uint8_t *in = input.pixels + static_cast<std::size_t>(y) * width;
    std::uint8_t *out = output.pixels + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      double mean = 0;
      for (int i = 0; i < window; ++i) mean += taps[i] * rows[i][x];
      out[x] = GaussianMeanSets(in[x], mean, offset) ? 255 : 0;
    }
  }
}
