#pragma once
/// \file
/// Global levels chosen from the grey histogram, beside Otsu's. Each is a
/// level for ThresholdBinarize's rule (a pixel is set when its value is at
/// least the level) in 0..256; 256 sets no pixel, and the caller clears the
/// image instead of calling ThresholdBinarize. -1 means the method gives no
/// level for this histogram. Where a method is defined with the rule
/// "value > t", the level is floor(t) + 1.
///
/// Every level is computed in integers, or in one fixed order of double
/// operations with a logarithm of the toolkit's own, so that every platform
/// and build gives the same level. Histograms must count fewer than 2^31
/// pixels. lo and hi below are the smallest and largest grey values present;
/// a histogram without pixels gives 256 (nothing to set) for every method
/// but Minimum, which gives -1.

#include <cstdint>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/GreyHistogram.h"

/// The automatic global levels the toolkit offers.
enum class GlobalLevelMethod { eOtsu, eTriangle, eIsoData, eLi, eYen, eMean, eMinimum };

/// Triangle: e0 = lo - 1 and e1 = hi + 1 (kept within 0..255), the peak p the
/// highest bin (the first among equals), H its count. The tail is the side
/// below the peak unless p - e0 < e1 - p. Counting bins from the tail's end
/// (x = v below the peak, x = 255 - v above it, so that the tail's end e and
/// the peak p are taken in the same way), the chosen bin is the first x in
/// e+1..p with the largest H x - (p - e) h(x), when that is positive, and e
/// otherwise. The level is the chosen grey value b when the tail lies below
/// the peak, and b + 2 (at most 256) when it lies above. A single grey value
/// v gives v for 1 <= v <= 255 (every pixel set) and 2 for v = 0.
int TriangleLevelOfHistogram(const GreyHistogram &histogram);

/// IsoData: the smallest c in lo..hi-1 with 0 <= (m0(c) + m1(c)) / 2 - c < 1,
/// m0 the mean of the values up to c and m1 that of the values above; one
/// always exists. Level c + 1; a single grey value v gives v + 1.
int IsoDataLevelOfHistogram(const GreyHistogram &histogram);

/// Li's minimum cross entropy, by its iteration on the values shifted by lo:
/// t starts at their mean; then, with m0 and m1 the means of the shifted
/// values at most t and above t, t' = (m0 - m1) / (ln m0 - ln m1) (0 when m0
/// is 0), until |t' - t| <= 0.5. Means are exact sums divided once; each step
/// is one fixed order of double operations. Level floor(t' + lo) + 1; a single
/// grey value v gives v + 1.
int LiLevelOfHistogram(const GreyHistogram &histogram);

/// Yen's maximum correlation: the c in lo..hi-1 with the largest
/// (P(c) (1 - P(c)))^2 / (Q0(c) Q1(c)), P the share of pixels up to c and
/// Q0, Q1 the sums of squared shares up to c and above it, compared exactly;
/// the smallest c among equals. Level c + 1; a single grey value v gives v + 1.
int YenLevelOfHistogram(const GreyHistogram &histogram);

/// The mean grey value, m: level floor(m) + 1.
int MeanLevelOfHistogram(const GreyHistogram &histogram);

/// The minimum between two peaks: the counts of lo..hi, as doubles, are
/// smoothed by a running mean of three (the ends repeated, the window's sum
/// kept by adding the incoming value less the outgoing one, then divided by
/// three) until at most two local maxima remain (a maximum: a bin where a
/// rise or a plateau is followed by a fall), at most 10000 times. With
/// exactly two maxima within fewer than 10000 smoothings, the level is one
/// above the lowest smoothed bin between them (the first among equals);
/// otherwise -1.
int MinimumLevelOfHistogram(const GreyHistogram &histogram);

/// The level of method for a histogram: the function above of that method,
/// or Otsu's (OtsuThreshold's level of the same pixels).
int LevelOfHistogram(const GreyHistogram &histogram, GlobalLevelMethod method);

namespace ImageProcessor {
/// The level of method for a grey image (Otsu's as OtsuThreshold gives it).
/// A colour image, or a record without pixels, prints
/// "error: input image is not grey for ImageProcessor::AutomaticLevel" and
/// gives -1.
int AutomaticLevel(const CRasterImage &grey, GlobalLevelMethod method);
}  // namespace ImageProcessor
