#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kivo/app/Stopwatch.h"

TEST(Stopwatch, RestartReturnsZero) {
  EXPECT_EQ(ElapsedMicroseconds(true), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(ElapsedMicroseconds(true), 0u);
}

TEST(Stopwatch, MeasuresTheTimeSinceTheLastRestart) {
  ElapsedMicroseconds(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const unsigned first = ElapsedMicroseconds(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const unsigned second = ElapsedMicroseconds(false);
  // A sleep lasts at least as long as asked; the upper bound only catches a
  // unit error (milliseconds or nanoseconds instead of microseconds).
  EXPECT_GE(first, 20000u);
  EXPECT_LT(first, 20000000u);
  EXPECT_GE(second, first + 5000u);
}
