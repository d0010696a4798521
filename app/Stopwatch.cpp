#include "kivo/app/Stopwatch.h"

#include <cstdint>

#include "kivo/app/HighResolutionCounter.h"

namespace {

bool firstUse = true;
std::int64_t frequency = 0;
std::int64_t baseCount = 0;
std::int32_t startSeconds = 0;
std::int32_t startMicroseconds = 0;

}  // namespace

unsigned int ElapsedMicroseconds(bool restart) {
  if (firstUse) {
    frequency = CounterFrequency();
    baseCount = CounterValue();
    firstUse = false;
  }
  // Without a counter there is nothing to divide by: no time is measured.
  if (frequency <= 0) return 0;

  const std::int64_t d = CounterValue() - baseCount;
  const std::int64_t seconds = d / frequency;
  const std::int64_t remainder = d % frequency;
  const auto micros = static_cast<std::uint32_t>(static_cast<std::int64_t>(1000000.0 / frequency * remainder));
  const auto lowSeconds = static_cast<std::uint32_t>(seconds);
  if (restart) {
    startSeconds = static_cast<std::int32_t>(lowSeconds);
    startMicroseconds = static_cast<std::int32_t>(micros);
  }
  // Unsigned 32-bit arithmetic: the result wraps around instead of overflowing.
  return (lowSeconds - static_cast<std::uint32_t>(startSeconds)) * 1000000u + micros -
         static_cast<std::uint32_t>(startMicroseconds);
}
