#pragma once
/// \file
/// Local thresholds: each pixel is compared with a threshold T computed from
/// the w x w window centred on it (w odd). Grey in, binary out: 255 where the
/// pixel p is above T (p > T, the rule of the peers these methods come from),
/// 0 elsewhere; dark ink comes out 0 on a 255 background.
///
/// The window is clipped at the image's borders: n is the number of pixels of
/// the window inside the image, S their sum and Q the sum of their squares;
/// the mean is m = S / n and the deviation s = sqrt(nQ - S^2) / n. Mean-C and
/// Gaussian-C instead repeat the border pixels outwards (n = w^2 everywhere),
/// as OpenCV's adaptiveThreshold does, to agree with it: Mean-C on every
/// pixel, Gaussian-C on every pixel whose mean is not within single
/// precision's reach of a half grey level.
///
///   Mean-C       T = round(m) - ceil(C), compared as integers (round as
///                OpenCV's 8-bit box filter rounds)
///   Gaussian-C   T = round(g) - ceil(C), g the window's Gaussian mean with
///                OpenCV's kernel for w, in doubles (GaussianTaps.h,
///                GaussianMean.h); its cost grows with w
///   Niblack      T = m + k s
///   Sauvola      T = m (1 + k (s / R - 1))
///   Wolf-Jolion  T = (1 - k) m + k M + k (s / Smax) (m - M), M the image's
///                smallest grey value and Smax the largest s of any window;
///                the last term is 0 when Smax is 0
///   NICK         T = m + k sqrt(s^2 + m^2) = m + k sqrt(Q / n)
///   Bradley-Roth T = m (1 - t / 100), t in percent
///   Bernsen      with lo, hi the window's smallest and largest value:
///                T = (lo + hi) / 2 where hi - lo >= L (the contrast limit);
///                below it the window is taken as uniform, and its pixels
///                are set when (lo + hi) / 2 >= 128
///   Phansalkar   on values scaled to 0..1: T = m (1 + p e^(-q m) + k (s / R - 1))
///
/// k, R (Sauvola), C and t are exact rationals: every comparison but
/// Phansalkar's and Gaussian-C's is rearranged into integers (64-bit window sums, squared with
/// their signs, in 256-bit products where needed), so the result is exact.
/// Phansalkar's rule and Gaussian-C's mean are evaluated in one fixed order
/// of double operations (with an exponential of the toolkit's own), the same
/// on every platform. The running sums cost
/// the same for every w, and their extra memory is some 56 bytes per column
/// of the image and thread, not whole-image tables; Bernsen's two queues per column
/// have room for w row numbers each. In place, the result goes through a
/// temporary image.

#include <cstdint>

#include "kivo/image/RasterImage.h"

/// The local methods; the rules above state each.
enum class LocalMethod { eMean, eNiblack, eSauvola, eWolf, eNick, eBradley, eBernsen, ePhansalkar, eGaussian };

/// numerator / denominator, denominator > 0.
struct CRational {
  std::int32_t numerator;    ///< any sign
  std::int32_t denominator;  ///< above 0
};

/// A local method and its parameters, with Sauvola's defaults
/// (LocalThresholdDefaults gives each method's own).
struct LocalThresholdParameters {
  LocalMethod method = LocalMethod::eSauvola;  ///< the rule
  int window = 51;                             ///< w, odd, 1 or more
  CRational k = {3, 10};                       ///< Niblack, Sauvola, Wolf, NICK
  CRational r = {128, 1};                      ///< Sauvola's R, in grey levels
  CRational c = {40, 1};                       ///< Mean-C's and Gaussian-C's C
  CRational t = {20, 1};                       ///< Bradley-Roth's t, percent
  int contrastLimit = 30;                      ///< Bernsen's L
  double phansalkarK = 0.35;                   ///< Phansalkar's k, p, q and R (0..1 scale)
  double phansalkarP = 2;                      ///< Phansalkar's p
  double phansalkarQ = 10;                     ///< Phansalkar's q
  double phansalkarR = 0.5;                    ///< Phansalkar's R
  /// Threads that share the image's bands (every method but Wolf-Jolion's
  /// first pass, Bernsen and Gaussian-C, which run on the calling thread):
  /// 0 picks by the image's size and the machine's processors; 1 runs on
  /// the calling thread alone. The result is the same at every count.
  int threads = 0;
};

/// The method's defaults, the command's too: chosen on the quality table of
/// docs/evaluation.md. Window 51 and k, C, t, L as in the struct, except
/// Gaussian-C (window 101), Niblack (window 101, k -1.2), Wolf-Jolion
/// (window 31, k 0.7) and NICK (k -0.2).
LocalThresholdParameters LocalThresholdDefaults(LocalMethod method);

namespace ImageProcessor {

/// Binarizes input into output (both grey, equal sizes; in place allowed).
/// Mismatched images print "error: input and output image do not match for
/// ImageProcessor::LocalThreshold"; a window that is even, not positive or
/// above 1023, a fraction whose parts exceed a million, or a denominator or
/// R that is not positive, prints "error: parameters are not
/// valid for ImageProcessor::LocalThreshold"; output is then unchanged.
void LocalThreshold(const CRasterImage &input, CRasterImage &output, const LocalThresholdParameters &parameters);

}  // namespace ImageProcessor
