#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "kivo/processing/detail/WideUnsigned.h"

using namespace kivo::detail;

namespace {

// a*b - a*c == a*(b - c) and the order of products agrees with the order of
// their factors, for factors of every magnitude up to 64 bits: products
// up to 2^192, differences that borrow across limbs.
TEST(WideUnsigned, ProductsDifferencesAndOrderAreExact) {
  std::mt19937_64 random(3);
  for (int round = 0; round < 2000; ++round) {
    const auto draw = [&random] { return random() >> (random() % 64); };
    const CWideUnsigned a(draw()), d(draw());
    std::uint64_t b = draw(), c = draw();
    if (b < c) std::swap(b, c);
    const CWideUnsigned ab = a * CWideUnsigned(b), ac = a * CWideUnsigned(c);
    const CWideUnsigned left = (ab - ac) * d;
    const CWideUnsigned right = a * CWideUnsigned(b - c) * d;
    EXPECT_FALSE(left < right || right < left) << round;
    EXPECT_EQ(ac < ab, c < b && !(a < CWideUnsigned(1))) << round;
  }
}

TEST(WideUnsigned, KnownValues) {
  const CWideUnsigned max64(~std::uint64_t{0});
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1, one above (2^64 - 2) * 2^64.
  const CWideUnsigned square = max64 * max64;
  const CWideUnsigned below =
      CWideUnsigned(~std::uint64_t{0} - 1) * CWideUnsigned(std::uint64_t{1} << 63) * CWideUnsigned(2);
  EXPECT_TRUE(below < square);
  EXPECT_FALSE((square - below) < CWideUnsigned(1));
  EXPECT_FALSE(CWideUnsigned(1) < (square - below));
  // (2^64 - 1)^3 < 2^192 = (2^32)^6.
  const CWideUnsigned cube = square * max64;
  const CWideUnsigned two32(std::uint64_t{1} << 32);
  EXPECT_TRUE(cube < two32 * two32 * two32 * two32 * two32 * two32);
  EXPECT_TRUE(CWideUnsigned(0) < CWideUnsigned(1));
  EXPECT_FALSE(CWideUnsigned(0) < CWideUnsigned(0) * max64);
}

}  // namespace
