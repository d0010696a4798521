/*
 * Smooths the counts between the first and last filled bins until fewer than three peaks remain,
 * then returns one above the lowest bin between the two. An empty histogram, a single peak or too
 * many rounds give -1.
 */
#include <vector>

#include "kivo/processing/AutomaticLevels.h"

namespace {

constexpr int kMaximumSmoothings = 10000;

// A running mean of three over the counts, the ends repeated.
void SmoothOnce(std::vector<double> &counts, std::vector<double> &padded) {
  const std::size_t n = counts.size();
  padded.assign(n + 2, 0);
  padded[0] = counts[0];
  for (std::size_t i = 0; i < n; ++i) padded[i + 1] = counts[i];
  padded[n + 1] = counts[n - 1];
  double sum = 0;
  for (std::size_t i = 0; i < 3; ++i) sum += padded[i];
  counts[0] = sum / 3;
  for (std::size_t i = 1; i < n; ++i) {
    // Reads padded, not counts, because counts[i - 1] already holds its smoothed value.
    sum += padded[i + 2] - padded[i - 1];
    counts[i] = sum / 3;
  }
}

// Where a rise or a plateau turns into a fall; stops counting at three.
int LocalMaxima(const std::vector<double> &counts, std::size_t (&found)[3]) {
  int number = 0;
  // Starting as rising makes a first bin that is followed by a fall a peak; a rise up to the last
  // bin is not counted. For 1, 3, 3, 2 the peak is index 2, the plateau's end.
  bool rising = true;
  for (std::size_t i = 0; i + 1 < counts.size(); ++i) {
    if (rising && counts[i + 1] < counts[i]) {
      rising = false;
      found[number++] = i;
      if (number == 3) break;
    } else if (!rising && counts[i + 1] > counts[i]) {
      rising = true;
    }
  }
  return number;
}

}  // namespace

int MinimumLevelOfHistogram(const GreyHistogram &histogram) {
  const int lo = FirstFilledBin(histogram);
  if (lo < 0) return -1;
  const int hi = LastFilledBin(histogram);
  std::vector<double> counts(histogram + lo, histogram + hi + 1);
  std::vector<double> padded;
  std::size_t maxima[3] = {};
  for (int round = 0; round < kMaximumSmoothings; ++round) {
    SmoothOnce(counts, padded);
    if (LocalMaxima(counts, maxima) < 3) {
      if (LocalMaxima(counts, maxima) != 2 || round == kMaximumSmoothings - 1) return -1;
      std::size_t lowest = maxima[0];
      for (std::size_t i = maxima[0]; i <= maxima[1]; ++i) {
        // The strict test keeps the leftmost of equally low bins.
        if (counts[i] < counts[lowest]) lowest = i;
      }
      return lo + static_cast<int>(lowest) + 1;
    }
  }
  return -1;
}
