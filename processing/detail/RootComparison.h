#pragma once
// Whether l > m sqrt(d) for integers l, m and d >= 0 given as products of
// 64-bit factors: the comparison the local rules come down to, exactly.

#include <cstdint>
#include <initializer_list>

#include "kivo/processing/detail/WideUnsigned.h"

namespace kivo::detail {

// A signed product of 64-bit factors, below 2^255 in magnitude.
struct CSignedWide {
  bool negative = false;
  CWideUnsigned magnitude;
};

CSignedWide ProductOf(std::initializer_list<std::int64_t> factors);
CWideUnsigned UnsignedProductOf(std::initializer_list<std::int64_t> factors);

// Exact: by the signs, then by the squares.
bool ExceedsRootProductExactly(const CSignedWide &l, const CSignedWide &m, const CWideUnsigned &d);

}  // namespace kivo::detail
