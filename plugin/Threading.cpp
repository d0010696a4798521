#include "kivo/plugin/Threading.h"

#include <atomic>
#include <cstdlib>

#include "kivo/plugin/Bands.h"

namespace KivoPlugin {

namespace {

// More threads than this are never started, whatever the machine.
constexpr int kMostThreads = 64;

int Clamp(long value) { return value < 1 ? 1 : value > kMostThreads ? kMostThreads : static_cast<int>(value); }

// KIVO_THREADS when it is a positive number, else the usable processors.
int DefaultLimit() {
  if (const char *text = std::getenv("KIVO_THREADS")) {
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && value >= 1) return Clamp(value);
  }
  return Clamp(UsableProcessorCount());
}

std::atomic<int> limit{0};  // 0 until the first call reads the default
std::atomic<bool> splitEveryImage{false};

}  // namespace

int ThreadLimit() {
  int value = limit.load(std::memory_order_relaxed);
  if (value == 0) {
    value = DefaultLimit();
    limit.store(value, std::memory_order_relaxed);
  }
  return value;
}

int SetThreadLimit(int threads) {
  limit.store(threads >= 1 ? Clamp(threads) : DefaultLimit(), std::memory_order_relaxed);
  return ThreadLimit();
}

int ThreadsFor(std::int64_t pixels, std::int64_t pixelsPerThread) {
  const int most = ThreadLimit();
  if (most == 1) return 1;
  if (SplitsEveryImage()) return most;
  if (OnOneThreadForNow()) return 1;
  const std::int64_t paying = pixels / pixelsPerThread;
  return paying < 2 ? 1 : paying < most ? static_cast<int>(paying) : most;
}

void SetSplitEveryImage(bool on) { splitEveryImage.store(on, std::memory_order_relaxed); }

bool SplitsEveryImage() { return splitEveryImage.load(std::memory_order_relaxed); }

}  // namespace KivoPlugin
