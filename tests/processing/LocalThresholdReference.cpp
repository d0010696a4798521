/*
 * Computes the output the tests expect from each local threshold method. ReferenceLocalThreshold
 * turns the window into a radius and picks a route: Apply feeds a rule with the count, sum and sum
 * of squares that CPrefixSums gives for each window, Bernsen uses window extremes, and
 * GaussianMean a weighted sum. Wolf's rule also needs values of the whole image, so WolfValues
 * runs before Apply. Each route fills a new vector with 255 or 0 and leaves the input as it was.
 * Rules and taps come from kivo::detail, so a comparison tests the window values, not the
 * formulas.
 */
#include "tests/processing/LocalThresholdReference.h"

#include <algorithm>

#include "kivo/processing/detail/GaussianMean.h"
#include "kivo/processing/detail/GaussianTaps.h"
#include "kivo/processing/detail/LocalRules.h"
#include "kivo/processing/detail/WindowExtremes.h"

using namespace kivo::detail;

namespace kivotest {

namespace {

// Prefix sums over the image, repeated outwards by pad pixels on each side
// when the border repeats (pad 0 otherwise).
class CPrefixSums {
 public:
  CPrefixSums(const CRasterImage &grey, int pad)
      : width(grey.width + 2 * pad), height(grey.height + 2 * pad), pad(pad) {
    // The extra row and column of zeros let a window that starts at 0 use the same four lookups as
    // any other. The entries are 64-bit because the squares of a white 300 by 300 image already
    // add up to 5,852,250,000.
    sums.assign(static_cast<std::size_t>(width + 1) * (height + 1), 0);
    squares = sums;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Maps padded coordinates to the nearest image pixel: with width 3 and pad 1, x = 0..4
        // reads columns 0, 0, 1, 2, 2.
        const int gx = std::clamp(x - pad, 0, grey.width - 1), gy = std::clamp(y - pad, 0, grey.height - 1);
        const std::int64_t v = grey.pixels[static_cast<std::size_t>(gy) * grey.width + gx];
        // The entry holds the sum of all pixels up to and including (x, y). The rectangle above
        // and the one to the left share their upper left part, so it is subtracted once. Both must
        // be filled already, hence the row by row order.
        At(sums, x + 1, y + 1) = v + At(sums, x, y + 1) + At(sums, x + 1, y) - At(sums, x, y);
        At(squares, x + 1, y + 1) = v * v + At(squares, x, y + 1) + At(squares, x + 1, y) - At(squares, x, y);
      }
    }
  }

  // n, S and Q over image columns x0..x1 and rows y0..y1 (image coordinates,
  // within the padded area).
  void Window(int x0, int y0, int x1, int y1, std::int64_t &n, std::int64_t &s, std::int64_t &q) {
    x0 += pad, x1 += pad, y0 += pad, y1 += pad;
    n = std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1);
    // An entry leaves out its own row and column, hence the + 1 on the far edges. For the row 0,
    // 100, 200 without padding, columns 1..2 give 300 - 0 - 0 + 0 = 300.
    s = At(sums, x1 + 1, y1 + 1) - At(sums, x0, y1 + 1) - At(sums, x1 + 1, y0) + At(sums, x0, y0);
    q = At(squares, x1 + 1, y1 + 1) - At(squares, x0, y1 + 1) - At(squares, x1 + 1, y0) + At(squares, x0, y0);
  }

 private:
  std::int64_t &At(std::vector<std::int64_t> &table, int x, int y) {
    return table[static_cast<std::size_t>(y) * (width + 1) + x];
  }

  // Width and height include the padding; the tables are one larger each way.
  int width, height, pad;
  std::vector<std::int64_t> sums, squares;
};

// Asks the rule about each pixel with its window's n, s and q. A repeated border gives each window
// the full (2r + 1) squared samples; otherwise the window is clipped and n shrinks. In the ramp
// 10..90 of 3x3 pixels with r = 1, the clipped corner has n = 4 and s = 10 + 20 + 40 + 50 = 120, a
// mean of 30.
template <class Rule>
std::vector<std::uint8_t> Apply(const CRasterImage &grey, int r, bool repeated, const Rule &rule) {
  CPrefixSums table(grey, repeated ? r : 0);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(grey.width) * grey.height);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      std::int64_t n, s, q;
      if (repeated) {
        table.Window(x - r, y - r, x + r, y + r, n, s, q);
      } else {
        table.Window(std::max(0, x - r), std::max(0, y - r), std::min(grey.width - 1, x + r),
                     std::min(grey.height - 1, y + r), n, s, q);
      }
      const std::size_t i = static_cast<std::size_t>(y) * grey.width + x;
      out[i] = rule.Exact(grey.pixels[i], n, s, q) ? 255 : 0;
    }
  }
  return out;
}

// Finds the image's minimum and the clipped window with the largest spread / n². The image must
// have at least one pixel, as the minimum is dereferenced.
CWolfImageValues WolfValues(const CRasterImage &grey, int r) {
  CWolfImageValues values;
  const std::size_t count = static_cast<std::size_t>(grey.width) * grey.height;
  values.minimum = *std::min_element(grey.pixels, grey.pixels + count);
  CPrefixSums table(grey, 0);
  for (int y = 0; y < grey.height; ++y) {
    for (int x = 0; x < grey.width; ++x) {
      std::int64_t n, s, q;
      table.Window(std::max(0, x - r), std::max(0, y - r), std::min(grey.width - 1, x + r),
                   std::min(grey.height - 1, y + r), n, s, q);
      const std::int64_t spread = SpreadOf(n, s, q);
      // Cross-multiplied, so no division rounds the comparison. A spread of 3 at n = 2 stays ahead
      // of 5 at n = 3, since 3 * 9 = 27 is not below 5 * 4 = 20. On a tie the earlier window
      // stays.
      if (UnsignedProductOf({values.widestSpread, n, n}) <
          UnsignedProductOf({spread, values.widestN, values.widestN})) {
        values.widestN = n;
        values.widestSpread = spread;
      }
    }
  }
  return values;
}

// The extremes of each clipped window by looking at every pixel: first the
// extremes of each row's stretch of the window, then those of the column of
// stretches.
std::vector<std::uint8_t> Bernsen(const CRasterImage &grey, int r, int limit) {
  const int width = grey.width, height = grey.height;
  const auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
  std::vector<int> rowLow(static_cast<std::size_t>(width) * height), rowHigh(rowLow.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Starting from the opposite ends of the range is harmless, as the stretch holds at least
      // the pixel itself.
      int lo = 255, hi = 0;
      for (int i = std::max(0, x - r); i <= std::min(width - 1, x + r); ++i) {
        lo = std::min<int>(lo, grey.pixels[index(i, y)]);
        hi = std::max<int>(hi, grey.pixels[index(i, y)]);
      }
      rowLow[index(x, y)] = lo;
      rowHigh[index(x, y)] = hi;
    }
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int lo = 255, hi = 0;
      // The rows' stretches cover the same columns, so their extremes combine to the window's. At
      // the centre of that ramp, 10..30, 40..60 and 70..90 give 10 and 90.
      for (int j = std::max(0, y - r); j <= std::min(height - 1, y + r); ++j) {
        lo = std::min(lo, rowLow[index(x, j)]);
        hi = std::max(hi, rowHigh[index(x, j)]);
      }
      out[index(x, y)] = BernsenSets(grey.pixels[index(x, y)], lo, hi, limit) ? 255 : 0;
    }
  }
  return out;
}

// Gaussian-C pixel by pixel: for each row of the window, the taps along it,
// then the taps down those row values, in the order the mean is defined in,
// every pixel outside the image repeated from the border.
std::vector<std::uint8_t> GaussianMean(const CRasterImage &grey, int window, std::int64_t offset) {
  const int width = grey.width, height = grey.height, r = window / 2;
  const std::vector<float> taps = GaussianTapsOf(window);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Keep the order of these additions: floating-point sums depend on it, and a last-bit change
      // can move a mean across a half level.
      double mean = 0;
      for (int i = -r; i <= r; ++i) {
        double row = 0;
        for (int j = -r; j <= r; ++j) {
          const int gx = std::clamp(x + j, 0, width - 1), gy = std::clamp(y + i, 0, height - 1);
          // Widened before multiplying, so the product of a 24-bit tap and an 8-bit pixel is exact
          // in double.
          row += static_cast<double>(taps[j + r]) * grey.pixels[static_cast<std::size_t>(gy) * width + gx];
        }
        mean += static_cast<double>(taps[i + r]) * row;
      }
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      out[at] = GaussianMeanSets(grey.pixels[at], mean, offset) ? 255 : 0;
    }
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> ReferenceLocalThreshold(const CRasterImage &grey, const LocalThresholdParameters &p) {
  // The window is odd, so 5 gives 2 pixels on each side and 1 gives the pixel alone.
  const int r = p.window / 2;
  switch (p.method) {
    case LocalMethod::eMean:
      // The ceiling loses nothing between whole grey levels: for a whole d, d > -1/2 and d > -1
      // both mean d >= 0.
      return Apply(grey, r, true, CMeanRule{CeilingOf(p.c)});
    case LocalMethod::eNiblack:
      return Apply(grey, r, false, CNiblackRule{p.k});
    case LocalMethod::eSauvola:
      return Apply(grey, r, false, CSauvolaRule{p.k, p.r});
    case LocalMethod::eWolf:
      return Apply(grey, r, false, CWolfRule{p.k, WolfValues(grey, r)});
    case LocalMethod::eNick:
      return Apply(grey, r, false, CNickRule{p.k});
    case LocalMethod::eBradley:
      return Apply(grey, r, false, CBradleyRule{p.t});
    case LocalMethod::ePhansalkar:
      return Apply(grey, r, false, CPhansalkarRule{p.phansalkarK, p.phansalkarP, p.phansalkarQ, p.phansalkarR});
    case LocalMethod::eBernsen:
      return Bernsen(grey, r, p.contrastLimit);
    case LocalMethod::eGaussian:
      return GaussianMean(grey, p.window, CeilingOf(p.c));
  }
  // Reached only if method holds none of the values above; the empty vector then differs from any
  // image's bytes.
  return {};
}

}  // namespace kivotest
