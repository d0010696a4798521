#pragma once
// Whether l > m sqrt(d) for integers l and m given as products of 64-bit
// factors and d >= 0: the comparison every local rule but Phansalkar's comes
// down to. Doubles decide wherever the two sides lie farther apart than
// their rounding could move them; only near ties go to the exact products.

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "kivo/processing/WideUnsigned.h"

// A signed product of 64-bit factors, below 2^255 in magnitude.
struct CSignedWide {
  bool negative = false;
  CWideUnsigned magnitude;
};

CSignedWide ProductOf(std::initializer_list<std::int64_t> factors);
CWideUnsigned UnsignedProductOf(std::initializer_list<std::int64_t> factors);

// Exact: by the signs, then by the squares.
bool ExceedsRootProductExactly(const CSignedWide &l, const CSignedWide &m, const CWideUnsigned &d);

// l, m and d as the products of their factors. The doubles carry at most a
// few roundings of 2^-53 each; 1e-9 of the sides' size is far beyond them.
// Where m sqrt(d) is 0 (a factor of m, or d, is 0: exact in doubles too) the
// sign of l, exact as well, decides.
inline bool ExceedsRootProduct(std::initializer_list<std::int64_t> l, std::initializer_list<std::int64_t> m,
                               std::initializer_list<std::int64_t> d) {
  double left = 1, factor = 1, root = 1;
  for (const std::int64_t f : l) left *= static_cast<double>(f);
  for (const std::int64_t f : m) factor *= static_cast<double>(f);
  for (const std::int64_t f : d) root *= static_cast<double>(f);
  const double right = factor * std::sqrt(root);
  if (right == 0) return left > 0;
  const double gap = left - right;
  if (std::fabs(gap) > 1e-9 * (std::fabs(left) + std::fabs(right))) return gap > 0;
  return ExceedsRootProductExactly(ProductOf(l), ProductOf(m), UnsignedProductOf(d));
}
