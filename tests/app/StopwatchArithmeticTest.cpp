// The stopwatch's arithmetic over a scripted counter: this executable defines
// the platform counter itself, so the library's own is not linked in.
#include <gtest/gtest.h>

#include <cstdint>

#include "kivo/app/HighResolutionCounter.h"
#include "kivo/app/Stopwatch.h"

namespace {

std::int64_t scriptedCount = 0;

}  // namespace

std::int64_t CounterFrequency() { return KIVO_SCRIPTED_FREQUENCY; }
std::int64_t CounterValue() { return scriptedCount; }

#if KIVO_SCRIPTED_FREQUENCY == 0

TEST(StopwatchWithoutCounter, MeasuresNothing) {
  scriptedCount = 5;
  EXPECT_EQ(ElapsedMicroseconds(true), 0u);
  scriptedCount = 1000000;
  EXPECT_EQ(ElapsedMicroseconds(false), 0u);
}

#else

// One test: the first call of the process takes the base count.
TEST(StopwatchArithmetic, FollowsTheCounterAcrossRestartsAndWraps) {
  const std::int64_t base = 123456789;  // ticks of 0.1 us
  scriptedCount = base;
  EXPECT_EQ(ElapsedMicroseconds(false), 0u) << "the first call takes the base";

  scriptedCount = base + 25'000'009;  // 2.5 s after the base, and 0.9 us
  EXPECT_EQ(ElapsedMicroseconds(false), 2'500'000u) << "before any restart: since the base";

  scriptedCount = base + 19'000'000;  // restart at 1.9 s
  EXPECT_EQ(ElapsedMicroseconds(true), 0u);
  scriptedCount = base + 21'000'009;  // 2.1 s: the microseconds borrow from the seconds
  EXPECT_EQ(ElapsedMicroseconds(false), 200'000u);

  scriptedCount = base;  // restart at the base itself
  EXPECT_EQ(ElapsedMicroseconds(true), 0u);
  scriptedCount = base + 4295LL * 10'000'000;  // 4295 s = 4295000000 us, past 2^32
  EXPECT_EQ(ElapsedMicroseconds(false), 4'295'000'000u - 4'294'967'296u) << "the 32-bit count wraps";
}

#endif
