#include "kivo/processing/detail/GaussianMean.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kivo/processing/detail/GaussianTaps.h"

namespace kivo::detail {

namespace {

int Clamped(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

// The taps along a row, for every column: tap by tap over the whole row
// (each column's sum still adds its terms in tap order), from a copy of the
// row with its border pixels repeated, so that the loops have no branches.
void FilterRow(const std::uint8_t *row, int width, const std::vector<double> &taps, std::vector<double> &padded,
               double *out) {
  const int window = static_cast<int>(taps.size()), radius = window / 2;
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

namespace {

// A ring of the w filtered rows around the current one.
class CGaussianRows final : public CLocalRows {
 public:
  CGaussianRows(CGreyRows &grey, int window, std::int64_t offset)
      : grey(grey),
        window(window),
        radius(window / 2),
        offset(offset),
        taps(TapsOf(window)),
        ring(static_cast<std::size_t>(window) * static_cast<std::size_t>(grey.Width())),
        held(static_cast<std::size_t>(window), -1),
        rows(static_cast<std::size_t>(window)),
        padded(static_cast<std::size_t>(grey.Width()) + 2 * static_cast<std::size_t>(radius)),
        means(static_cast<std::size_t>(grey.Width())) {}

  void Decide(int y, std::uint8_t *out) override {
    const int width = grey.Width(), height = grey.Height();
    for (int i = 0; i < window; ++i) {
      const int row = Clamped(y - radius + i, height);
      if (held[row % window] != row) {
        FilterRow(grey.Row(row), width, taps, padded, Slot(row));
        held[row % window] = row;
      }
    }
    for (int i = 0; i < window; ++i) rows[i] = Slot(Clamped(y - radius + i, height));
    const std::uint8_t *in = grey.Row(y);
    for (int x = 0; x < width; ++x) means[x] = 0;
    for (int i = 0; i < window; ++i) {
      const double tap = taps[i];
      const double *filtered = rows[i];
      for (int x = 0; x < width; ++x) means[x] += tap * filtered[x];
    }
    for (int x = 0; x < width; ++x) out[x] = GaussianMeanSets(in[x], means[x], offset) ? 255 : 0;
  }

 private:
  static std::vector<double> TapsOf(int window) {
    const std::vector<float> single = GaussianTapsOf(window);
    return std::vector<double>(single.begin(), single.end());
  }
  double *Slot(int row) {
    return ring.data() + static_cast<std::size_t>(row % window) * static_cast<std::size_t>(grey.Width());
  }

  CGreyRows &grey;
  const int window, radius;
  const std::int64_t offset;
  const std::vector<double> taps;
  std::vector<double> ring;
  std::vector<int> held;  // the row each slot holds
  std::vector<const double *> rows;
  std::vector<double> padded, means;
};

}  // namespace

std::unique_ptr<CLocalRows> MakeGaussianRows(CGreyRows &grey, int window, std::int64_t offset) {
  return std::make_unique<CGaussianRows>(grey, window, offset);
}

}  // namespace kivo::detail
