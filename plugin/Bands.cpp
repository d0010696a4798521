#include "kivo/plugin/Bands.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "kivo/plugin/HelperPool.h"
#include "kivo/plugin/Threading.h"

namespace KivoPlugin {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBandsPerThread = 4;
constexpr int kLongestBackOff = 64;  // calls on one thread before helpers are tried again

// One call at a time uses the helpers; a second thread calling an entry
// meanwhile runs its call alone.
std::mutex helpersInUse;
BandJob job;

// Calls still to run on one thread, and the next back-off, after threaded
// calls that were slower than one thread would have been.
int callsOnOneThread = 0;
int nextBackOff = 1;

void RunAllHere(const BandWork &work) {
  for (int k = 0; k < work.count; ++k) work.run(work.context, k);
}

// The calling thread ran own of count bands in ownTime; one thread alone
// would have taken about count times its time per band. A call slower than
// that means the helpers did not get to run.
void Judge(Clock::duration total, Clock::duration ownTime, int own, int count) {
  const bool slower = own > 0 && total * own > ownTime * count;
  if (!slower) {
    nextBackOff = 1;
    return;
  }
  callsOnOneThread = nextBackOff;
  nextBackOff = nextBackOff * 2 < kLongestBackOff ? nextBackOff * 2 : kLongestBackOff;
}

void WaitUntilFinished(const BandJob &running) {
  for (int spins = 0; !running.Finished(); ++spins) {
    if (spins > 64) std::this_thread::yield();
  }
}

}  // namespace

int BandCountFor(int rows, int threads) {
  if (threads <= 1) return 1;
  if (SplitsEveryImage()) return rows < kMostBands ? rows : kMostBands;
  const int wanted = threads * kBandsPerThread;
  return rows < wanted ? rows : wanted;
}

void RunBands(const BandWork &work, int threads) {
  std::unique_lock<std::mutex> lock(helpersInUse, std::try_to_lock);
  if (!lock.owns_lock() || threads <= 1 || work.count <= 1) return RunAllHere(work);
  if (callsOnOneThread > 0 && !SplitsEveryImage()) {
    --callsOnOneThread;
    return RunAllHere(work);
  }
  const int helpers = (threads - 1 < kMostHelpers ? threads - 1 : kMostHelpers);
  const Clock::time_point start = Clock::now();
  job.Publish(work, helpers);
  HelperPool::Call(job, helpers);
  const int own = job.RunClaimedBands();
  const Clock::time_point ownDone = Clock::now();
  WaitUntilFinished(job);
  HelperPool::Release(job);
  Judge(Clock::now() - start, ownDone - start, own, work.count);
}

}  // namespace KivoPlugin
