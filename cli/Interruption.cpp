#include "kivo/cli/Interruption.h"

#include <atomic>

namespace {

// 0 until the first request arrives, then the status it stands for.
std::atomic<int> firstStatus{0};
static_assert(std::atomic<int>::is_always_lock_free, "the request is noted from a signal handler");

}  // namespace

bool NoteInterruption(int status) {
  int none = 0;
  return firstStatus.compare_exchange_strong(none, status);
}

bool WasInterrupted() { return firstStatus.load() != 0; }

int InterruptedStatus() { return firstStatus.load(); }
