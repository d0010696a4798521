#pragma once
// The decision of each local method for one pixel p from its window's pixel
// count n, sum s and sum of squares q, as LocalThresholds.h states the rules.
//
// The rules with a root are a comparison left > m sqrt(d) of integer
// expressions. Exact decides it in integers (256-bit products where
// needed); Sides gives both sides in doubles, for the operation's fast path,
// which decides by them wherever they lie farther apart than their
// roundings could move them and calls Exact for the rest. Sides takes the
// window values as doubles (integers below 2^52, exact) and the spread
// nQ - S^2 exactly; every product inside is exact or rounded once on the
// way, so each side carries only a few roundings of 2^-53 (no cancellation
// is left to a rounded value). The other rules are exact in 64-bit
// integers, or, for Phansalkar's, one fixed order of double operations.

#include <cmath>
#include <cstdint>

#include "kivo/processing/LocalThresholds.h"
#include "kivo/processing/detail/RootComparison.h"

namespace kivo::detail {

// n^2 times the window's variance.
inline std::int64_t SpreadOf(std::int64_t n, std::int64_t s, std::int64_t q) { return n * q - s * s; }

// p > m + k s:  b (n p - S) > a sqrt(nQ - S^2), with k = a / b.
struct CNiblackRule {
  CRational k;
  void Sides(double p, double n, double s, double, double spread, double &left, double &right) const {
    left = k.denominator * (n * p - s);
    right = k.numerator * std::sqrt(spread);
  }
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    return ExceedsRootProductExactly(ProductOf({k.denominator, n * p - s}), ProductOf({k.numerator}),
                                     UnsignedProductOf({SpreadOf(n, s, q)}));
  }
};

// p > m (1 + k (s / R - 1)), R = c / d:
// n c (b (n p - S) + a S) > a d S sqrt(nQ - S^2).
struct CSauvolaRule {
  CRational k;
  CRational r;
  std::int64_t Inner(int p, std::int64_t n, std::int64_t s) const {
    return k.denominator * (n * p - s) + std::int64_t{k.numerator} * s;
  }
  void Sides(double p, double n, double s, double, double spread, double &left, double &right) const {
    left = n * r.numerator * (k.denominator * (n * p - s) + k.numerator * s);
    right = (static_cast<double>(k.numerator) * r.denominator) * s * std::sqrt(spread);
  }
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    const std::int64_t inner = Inner(p, n, s);
    return ExceedsRootProductExactly(ProductOf({n, r.numerator, inner}), ProductOf({k.numerator, r.denominator, s}),
                                     UnsignedProductOf({SpreadOf(n, s, q)}));
  }
};

// p > m + k sqrt(Q / n):  b (n p - S) > a sqrt(n Q).
struct CNickRule {
  CRational k;
  void Sides(double p, double n, double s, double q, double, double &left, double &right) const {
    left = k.denominator * (n * p - s);
    right = k.numerator * std::sqrt(n * q);
  }
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    return ExceedsRootProductExactly(ProductOf({k.denominator, n * p - s}), ProductOf({k.numerator}),
                                     UnsignedProductOf({n, q}));
  }
};

// p > m (1 - t / 100):  100 b n p > (100 b - a) S.
struct CBradleyRule {
  CRational t;
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t) const {
    return 100 * std::int64_t{t.denominator} * n * p > (100 * std::int64_t{t.denominator} - t.numerator) * s;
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
// n D' (b n p - (b - a) S - a n M) > a (S - n M) n' sqrt(D D'); with D' = 0,
// b n p - (b - a) S - a n M > 0.
struct CWolfRule {
  CRational k;
  CWolfImageValues image;
  std::int64_t Inner(int p, std::int64_t n, std::int64_t s) const {
    const std::int64_t a = k.numerator, b = k.denominator;
    return b * n * p - (b - a) * s - a * n * image.minimum;
  }
  // Its inner sum of three terms is taken in integers: in doubles two
  // roundings could leave little of a near-cancelling sum.
  void Sides(int p, std::int64_t n, std::int64_t s, std::int64_t q, double &left, double &right) const {
    const double inner = static_cast<double>(Inner(p, n, s));
    if (image.widestSpread == 0) {
      left = inner;
      right = 0;
      return;
    }
    const double widest = static_cast<double>(image.widestSpread);
    left = static_cast<double>(n) * widest * inner;
    right = static_cast<double>(k.numerator) * static_cast<double>(s - n * image.minimum) *
            static_cast<double>(image.widestN) * std::sqrt(static_cast<double>(SpreadOf(n, s, q)) * widest);
  }
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t q) const {
    const std::int64_t a = k.numerator;
    const std::int64_t inner = Inner(p, n, s);
    if (image.widestSpread == 0) return inner > 0;
    return ExceedsRootProductExactly(ProductOf({n, image.widestSpread, inner}),
                                     ProductOf({a, s - n * image.minimum, image.widestN}),
                                     UnsignedProductOf({SpreadOf(n, s, q), image.widestSpread}));
  }
};

// p > round(m) - ceil(C) with n odd (w^2): round(m) = (2S + n) div 2n.
// Exact in doubles too: (2S + n) / 2n lies at least 1/2n from the next
// integer above, far more than a rounding can move a value below 256.
struct CMeanRule {
  std::int64_t offset;  // ceil(C)
  bool Exact(int p, std::int64_t n, std::int64_t s, std::int64_t) const { return p - (2 * s + n) / (2 * n) > -offset; }
};

// On values scaled to 0..1, in one fixed order of double operations (the
// same in every caller: it is compiled once, without contraction):
// p / 255 > m (1 + P e^(-q m) + k (s / R - 1)).
struct CPhansalkarRule {
  double k, p, q, r;
  bool Exact(int value, std::int64_t n, std::int64_t s, std::int64_t sq) const;
};

// ceil(a / b) for b > 0.
std::int64_t CeilingOf(CRational value);

}  // namespace kivo::detail
