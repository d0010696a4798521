#include "kivo/cli/MemoryBudget.h"

#include <chrono>
#include <cstdio>

namespace {

// How often a waiting job looks whether the run was stopped.
constexpr std::chrono::milliseconds kStopPoll{100};

}  // namespace

CMemoryBudget::CMemoryBudget(std::uint64_t total) : total(total), free(total) {}

bool CMemoryBudget::Take(std::uint64_t bytes, const std::function<bool()> &stop) {
  std::unique_lock<std::mutex> guard(lock);
  const std::uint64_t ticket = nextTicket++;
  while (serving != ticket || free < bytes) {
    // A stop ends the run: the queue is left as it is, and every later
    // caller stops too.
    if (stop()) return false;
    changed.wait_for(guard, kStopPoll);
  }
  free -= bytes;
  ++serving;
  changed.notify_all();
  return true;
}

void CMemoryBudget::Give(std::uint64_t bytes) {
  const std::lock_guard<std::mutex> guard(lock);
  free += bytes;
  changed.notify_all();
}

std::string ByteCountText(std::uint64_t bytes) {
  const double mebibytes = static_cast<double>(bytes) / (1 << 20);
  char text[32];
  if (mebibytes >= 1024) {
    std::snprintf(text, sizeof text, "%.1f GiB", mebibytes / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.0f MiB", mebibytes);
  }
  return text;
}
