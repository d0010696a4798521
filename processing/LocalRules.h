#pragma once
// The decision of each local method for one pixel p from its window's pixel
// count n, sum s and sum of squares q, as LocalThresholds.h states the rules.
// The running sums of the operation and the tests' plain window sums both
// call these, so the two can only differ in the sums.

#include <cstdint>

#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/RootComparison.h"

// n^2 times the window's variance.
inline std::int64_t SpreadOf(std::int64_t n, std::int64_t s, std::int64_t q) { return n * q - s * s; }

// p > m + k s:  b (n p - S) > a sqrt(nQ - S^2), with k = a / b.
struct CNiblackRule {
  CRational k;
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    return ExceedsRootProduct({k.denominator, n * p - s}, {k.numerator}, {SpreadOf(n, s, q)});
  }
};

// p > m (1 + k (s / R - 1)), R = c / d:
// n c (b (n p - S) + a S) > a d S sqrt(nQ - S^2).
struct CSauvolaRule {
  CRational k;
  CRational r;
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    const std::int64_t inner = k.denominator * (n * p - s) + std::int64_t{k.numerator} * s;
    return ExceedsRootProduct({n, r.numerator, inner}, {k.numerator, r.denominator, s}, {SpreadOf(n, s, q)});
  }
};

// p > m + k sqrt(Q / n):  b (n p - S) > a sqrt(n Q).
struct CNickRule {
  CRational k;
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    return ExceedsRootProduct({k.denominator, n * p - s}, {k.numerator}, {n, q});
  }
};

// p > m (1 - t / 100):  100 b n p > (100 b - a) S.
struct CBradleyRule {
  CRational t;
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t) const {
    return 100 * std::int64_t{t.denominator} * n * p > (100 * std::int64_t{t.denominator} - t.numerator) * s;
  }
};

// p > round(m) - ceil(C), with n odd (w^2): round(m) = (2S + n) div 2n.
struct CMeanRule {
  std::int64_t offset;  // ceil(C)
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t) const {
    return p - (2 * s + n) / (2 * n) > -offset;
  }
};

// The image-wide values of Wolf-Jolion's rule: the smallest grey value and
// the window of the largest deviation, by its n and nQ - S^2.
struct CWolfImageValues {
  int minimum = 0;
  std::int64_t widestN = 1;
  std::int64_t widestSpread = 0;
};

// p > (1 - k) m + k M + k (s / Smax) (m - M), with Smax = sqrt(D') / n':
// n D' (b n p - (b - a) S - a n M) > a (S - n M) n' sqrt(D D').
struct CWolfRule {
  CRational k;
  CWolfImageValues image;
  bool operator()(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    const std::int64_t a = k.numerator, b = k.denominator;
    const std::int64_t inner = b * n * p - (b - a) * s - a * n * image.minimum;
    if (image.widestSpread == 0) return inner > 0;
    return ExceedsRootProduct({n, image.widestSpread, inner}, {a, s - n * image.minimum, image.widestN},
                              {SpreadOf(n, s, q), image.widestSpread});
  }
};

// On values scaled to 0..1, in one fixed order of double operations:
// p / 255 > m (1 + P e^(-q m) + k (s / R - 1)).
struct CPhansalkarRule {
  double k, p, q, r;
  bool operator()(int value, std::int64_t n, std::int64_t s, std::int64_t sq) const;
};

// ceil(a / b) for b > 0.
std::int64_t CeilingOf(CRational value);
