#pragma once
// Unsigned integers of up to 256 bits, in 32-bit limbs: enough to compare
// the between-class variances of a histogram of up to 2^31 pixels exactly,
// with the same result on every platform and without 128-bit types.

#include <cstdint>

namespace kivo::detail {

class CWideUnsigned {
 public:
  static constexpr int kLimbs = 8;

  explicit CWideUnsigned(std::uint64_t value = 0) : limbs{}, used(0) {
    limbs[0] = static_cast<std::uint32_t>(value);
    limbs[1] = static_cast<std::uint32_t>(value >> 32);
    used = limbs[1] != 0 ? 2 : (limbs[0] != 0 ? 1 : 0);
  }

  // The product; the caller keeps it below 2^256.
  friend CWideUnsigned operator*(const CWideUnsigned &a, const CWideUnsigned &b) {
    CWideUnsigned product;
    for (int i = 0; i < a.used; ++i) {
      std::uint64_t carry = 0;
      for (int j = 0; j < b.used && i + j < kLimbs; ++j) {
        const std::uint64_t sum = std::uint64_t{a.limbs[i]} * b.limbs[j] + product.limbs[i + j] + carry;
        product.limbs[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      if (i + b.used < kLimbs) product.limbs[i + b.used] = static_cast<std::uint32_t>(carry);
    }
    product.Trim(a.used + b.used);
    return product;
  }

  // The sum; the caller keeps it below 2^256.
  friend CWideUnsigned operator+(const CWideUnsigned &a, const CWideUnsigned &b) {
    CWideUnsigned sum;
    std::uint64_t carry = 0;
    const int count = a.used > b.used ? a.used : b.used;
    for (int i = 0; i < count; ++i) {
      carry += std::uint64_t{i < a.used ? a.limbs[i] : 0u} + (i < b.used ? b.limbs[i] : 0u);
      sum.limbs[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (count < kLimbs) sum.limbs[count] = static_cast<std::uint32_t>(carry);
    sum.Trim(count + 1);
    return sum;
  }

  // a - b for a >= b.
  friend CWideUnsigned operator-(const CWideUnsigned &a, const CWideUnsigned &b) {
    CWideUnsigned difference;
    std::int64_t borrow = 0;
    for (int i = 0; i < a.used; ++i) {
      std::int64_t limb = std::int64_t{a.limbs[i]} - (i < b.used ? b.limbs[i] : 0) - borrow;
      borrow = limb < 0 ? 1 : 0;
      if (limb < 0) limb += std::int64_t{1} << 32;
      difference.limbs[i] = static_cast<std::uint32_t>(limb);
    }
    difference.Trim(a.used);
    return difference;
  }

  friend bool operator<(const CWideUnsigned &a, const CWideUnsigned &b) {
    if (a.used != b.used) return a.used < b.used;
    for (int i = a.used - 1; i >= 0; --i) {
      if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i];
    }
    return false;
  }

 private:
  void Trim(int count) {
    used = count < kLimbs ? count : kLimbs;
    while (used > 0 && limbs[used - 1] == 0) --used;
  }

  std::uint32_t limbs[kLimbs];
  int used;  // limbs below this one may be nonzero
};

}  // namespace kivo::detail
