/*
 * Multiplies signed factors into a wide sign and magnitude, and settles l > m sqrt(d) without
 * rounding: by the signs where they suffice, otherwise by comparing l^2 with m^2 d.
 */
#include "kivo/processing/detail/RootComparison.h"

namespace kivo::detail {

CSignedWide ProductOf(std::initializer_list<std::int64_t> factors) {
  CSignedWide product;
  product.magnitude = CWideUnsigned(1);
  for (const std::int64_t f : factors) {
    product.negative = product.negative != (f < 0);
    // Negating after the cast gives even the smallest 64-bit value its magnitude, 2^63; -f would
    // overflow.
    const std::uint64_t size = f < 0 ? 0 - static_cast<std::uint64_t>(f) : static_cast<std::uint64_t>(f);
    product.magnitude = product.magnitude * CWideUnsigned(size);
  }
  return product;
}

CWideUnsigned UnsignedProductOf(std::initializer_list<std::int64_t> factors) { return ProductOf(factors).magnitude; }

namespace {

bool IsZero(const CWideUnsigned &value) { return !(CWideUnsigned(0) < value); }

}  // namespace

bool ExceedsRootProductExactly(const CSignedWide &l, const CSignedWide &m, const CWideUnsigned &d) {
  // A product such as -3 * 0 is zero with negative set, so the sign counts only beside a nonzero
  // magnitude.
  const bool lPositive = !l.negative && !IsZero(l.magnitude);
  const bool lZero = IsZero(l.magnitude);
  const CWideUnsigned lSquare = l.magnitude * l.magnitude;
  const CWideUnsigned rightSquare = m.magnitude * m.magnitude * d;
  if (!m.negative || IsZero(m.magnitude)) {
    // m sqrt(d) >= 0: only a positive l can exceed it.
    return lPositive && rightSquare < lSquare;
  }
  // m sqrt(d) <= 0.
  if (lPositive) return true;
  if (lZero) return !IsZero(d);
  // With l and m both negative the smaller square is the greater value: l = -2, m = -1, d = 5
  // gives 4 < 5, true.
  return lSquare < rightSquare;
}

}  // namespace kivo::detail
