#include "kivo/plugin/Bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "kivo/plugin/HelperPool.h"
#include "kivo/plugin/Threading.h"

namespace KivoPlugin {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBandsPerThread = 4;
// Threaded calls keep a balance of the time they saved against one thread
// (what one thread would have taken, see AloneTime, minus what the call
// took). While it is positive the calls go
// on using helpers; when it falls below zero (a helper kept off its
// processor by other work, for a scheduler's time slice) calls run on one
// thread for a while: at first kShortestBackOff, twice as long after each
// further fall, up to kLongestBackOff, and half as long again once the
// balance has filled up to kFullBalance. So a slow try costs little against
// the time the calls after it take alone, and a busy machine gets at most a
// few tries a second. Calls whose helpers first had to be woken are not
// judged: they come late for reasons of their own.
constexpr Clock::duration kShortestBackOff = std::chrono::milliseconds(1);
constexpr Clock::duration kLongestBackOff = std::chrono::milliseconds(500);
constexpr Clock::duration kFullBalance = std::chrono::milliseconds(10);

// A call that comes this soon after a back-off has ended is judged even
// when its helpers had to be woken: they slept only because the calls ran
// on one thread, and on a busy machine waking them is what is slow.
constexpr Clock::duration kTrialWindow = std::chrono::milliseconds(5);
// Calls that had to wake helpers go unjudged for at most this long after
// the first of them. With processors free every helper is awake well
// within it; on a busy machine some helper is nearly always asleep, and
// waking it is then part of what threads cost.
constexpr Clock::duration kWakingTime = std::chrono::milliseconds(1);
// Calls that woke helpers one right after another form a run: when its
// first call started, and when its last one ended (the epoch: no run).
Clock::time_point wakingSince{}, lastWakingEnd{};

std::mutex helpersInUse;
BandJob job;

// Written under helpersInUse; read without it by OnOneThreadForNow.
std::atomic<Clock::rep> oneThreadUntil{0};

Clock::time_point OneThreadUntil() {
  return Clock::time_point(Clock::duration(oneThreadUntil.load(std::memory_order_relaxed)));
}
void SetOneThreadUntil(Clock::time_point until) {
  oneThreadUntil.store(until.time_since_epoch().count(), std::memory_order_relaxed);
}
Clock::duration backOff = kShortestBackOff;
Clock::duration balance{};

// What one thread takes per band for work of one kind (the same entry on
// the same image size): the least that the calling thread took lately,
// alone or beside helpers, creeping up by 1/1024 a call so that it follows
// a machine that has become slower for good. The least, because a calling
// thread whose processor is shared with helpers (every core busy) runs its
// own bands slower too, and would make one thread look slow.
struct AloneEstimate {
  BandFunction run = nullptr;
  int count = 0;
  double secondsPerBand = 0;
};
AloneEstimate estimates[16];

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double AloneTime(const BandWork &work, double measuredPerBand) {
  const auto key = reinterpret_cast<std::uintptr_t>(work.run) ^ static_cast<std::uintptr_t>(work.count) * 2654435761u;
  AloneEstimate &e = estimates[(key >> 4) % 16];
  if (e.run != work.run || e.count != work.count)
    e = {work.run, work.count, measuredPerBand};
  else
    e.secondsPerBand = std::min(e.secondsPerBand * (1 + 1.0 / 1024), measuredPerBand);
  return e.secondsPerBand * work.count;
}

void RunAllHere(const BandWork &work) {
  for (int k = 0; k < work.count; ++k) work.run(work.context, k);
}

// A call on one thread in place of a threaded one, timed for AloneTime.
void RunAllHereTimed(const BandWork &work) {
  const Clock::time_point start = Clock::now();
  RunAllHere(work);
  AloneTime(work, Seconds(Clock::now() - start) / work.count);
}

// The calling thread ran own of the bands in ownTime, the call took total.
void Judge(const BandWork &work, Clock::time_point end, Clock::duration total, Clock::duration ownTime, int own) {
  const double alone = own > 0 ? AloneTime(work, Seconds(ownTime) / own) : Seconds(total);
  balance += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(alone)) - total;
  if (balance < Clock::duration::zero()) {
    SetOneThreadUntil(end + backOff);
    backOff = backOff * 2 < kLongestBackOff ? backOff * 2 : kLongestBackOff;
    balance = Clock::duration::zero();
  } else if (balance > kFullBalance) {
    backOff = backOff / 2 > kShortestBackOff ? backOff / 2 : kShortestBackOff;
    balance = kFullBalance;
  }
}

void WaitUntilFinished(const BandJob &running) {
  for (int spins = 0; !running.Finished(); ++spins) {
    if (spins > 64) std::this_thread::yield();
  }
}

}  // namespace

void ForgetSlowCalls() {
  const std::lock_guard<std::mutex> lock(helpersInUse);
  SetOneThreadUntil({});
  lastWakingEnd = {};
  backOff = kShortestBackOff;
  balance = {};
  for (AloneEstimate &e : estimates) e = {};
}

bool OnOneThreadForNow() { return Clock::now() < OneThreadUntil(); }

int BandCountFor(int rows, int threads) {
  if (threads <= 1) return 1;
  if (SplitsEveryImage()) return rows < kMostBands ? rows : kMostBands;
  const int wanted = threads * kBandsPerThread;
  return rows < wanted ? rows : wanted;
}

void RunBands(const BandWork &work, int threads) {
  std::unique_lock<std::mutex> lock(helpersInUse, std::try_to_lock);
  if (!lock.owns_lock() || threads <= 1 || work.count <= 1) return RunAllHere(work);
  const Clock::time_point start = Clock::now();
  const Clock::time_point backOffEnd = OneThreadUntil();
  if (start < backOffEnd && !SplitsEveryImage()) return RunAllHereTimed(work);
  const bool trial = start - backOffEnd < kTrialWindow;
  const int helpers = (threads - 1 < kMostHelpers ? threads - 1 : kMostHelpers);
  job.Publish(work, helpers);
  const bool helpersAwake = HelperPool::Call(job, helpers);
  // The calling thread's own bands are timed from here: what calling the
  // helpers cost belongs to the threaded call, not to one thread's time.
  const Clock::time_point called = Clock::now();
  const int own = job.RunClaimedBands();
  const Clock::time_point ownDone = Clock::now();
  WaitUntilFinished(job);
  HelperPool::Release(job);
  const Clock::time_point end = Clock::now();
  bool wokeTooLong = false;
  if (helpersAwake) {
    lastWakingEnd = {};
  } else {
    // A pause ends a run: after it the helpers come late again.
    if (start - lastWakingEnd > kWakingTime) wakingSince = start;
    lastWakingEnd = end;
    wokeTooLong = start - wakingSince > kWakingTime;
  }
  if (helpersAwake || trial || wokeTooLong) Judge(work, end, end - start, ownDone - called, own);
}

}  // namespace KivoPlugin
