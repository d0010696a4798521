#include "kivo/cli/Interruption.h"

#include <atomic>
#include <csignal>

namespace {

// 0 until the first signal arrives, then its number.
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal is noted from a signal handler");

extern "C" void NoteInterruption(int signal) {
  int none = 0;
  firstSignal.compare_exchange_strong(none, signal);
  std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchInterruptions() {
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, NoteInterruption);
#ifdef SIGHUP  // a POSIX signal, absent on Windows
  std::signal(SIGHUP, NoteInterruption);
#endif
}

bool WasInterrupted() { return firstSignal.load() != 0; }

int InterruptedStatus() { return 128 + firstSignal.load(); }
