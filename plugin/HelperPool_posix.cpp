#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "kivo/plugin/HelperPool.h"

namespace KivoPlugin::HelperPool {

namespace {

using Clock = std::chrono::steady_clock;

// A helper keeps watching for the next call until none has come for this
// long, then sleeps: the calls of one frame follow each other within a few
// microseconds and find their helpers awake, while the work a program does
// between frames (drawing, events) is longer, and the helpers sleep through
// it instead of spinning on processors that the program does not use. The
// time counts from the start or the end of the last call, whichever came
// later, not from the helper's own last look: a helper that the scheduler
// kept off its processor for a while, or that finished its bands early in a
// long call, does not fall asleep in the middle of a stream of calls.
constexpr auto kWatchTime = std::chrono::microseconds(20);
// Waking a sleeping thread costs the waker tens of microseconds on some
// machines (virtual processors that must be woken themselves). A helper
// that is woken wakes the next one, so while a wake-up began less than this
// long ago the sleepers are being woken already and a call does not pay for
// another. Longer than one link of that chain takes.
constexpr auto kWakeUnderWay = std::chrono::microseconds(100);

long long Now() { return Clock::now().time_since_epoch().count(); }

// The helper threads of this library. They are started by the first call
// that asks for them and stopped and joined when the library is unloaded or
// the process exits; a helper between visits runs only this file's loop,
// which looks at nothing but the pool's own fields.
class Pool {
 public:
  ~Pool() {
    const std::lock_guard<std::mutex> lock(growing_);
    stopping_.store(true, std::memory_order_seq_cst);
    calls_.fetch_add(1, std::memory_order_seq_cst);
    { const std::lock_guard<std::mutex> sleepLock(sleep_); }
    wake_.notify_all();
    for (std::thread &thread : threads_) thread.join();
  }

  // The call's last band has finished: the quiet time starts again.
  void Finished() { lastCall_.store(Now(), std::memory_order_relaxed); }

  bool Call(BandJob &job, int helpers) {
    // At process exit the pool may already be stopped while another thread
    // still calls an entry: that call then runs on its own thread.
    if (stopping_.load(std::memory_order_seq_cst)) return false;
    const bool grown = Grow(helpers);
    job_.store(&job, std::memory_order_relaxed);
    lastCall_.store(Now(), std::memory_order_relaxed);
    calls_.fetch_add(1, std::memory_order_seq_cst);
    if (sleeping_.load(std::memory_order_seq_cst) == 0) return !grown;
    if (!WakeUnderWay()) WakeOne();
    return false;
  }

 private:
  // Starts threads until there are helpers of them; true when it started
  // one. A thread that cannot be started leaves the work to those that are.
  bool Grow(int helpers) {
    if (started_.load(std::memory_order_relaxed) >= helpers) return false;
    const std::lock_guard<std::mutex> lock(growing_);
    if (stopping_.load(std::memory_order_seq_cst)) return false;
    try {
      // Helper k (from 1) takes seat k of every call that has one for it.
      while (static_cast<int>(threads_.size()) < helpers) {
        const int seat = static_cast<int>(threads_.size()) + 1;
        threads_.emplace_back([this, seat] { Loop(seat); });
      }
    } catch (...) {
    }
    started_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
    return true;
  }

  void Loop(int seat) {
    std::uint32_t seen = calls_.load(std::memory_order_seq_cst);
    for (;;) {
      seen = AwaitCall(seen);
      if (stopping_.load(std::memory_order_seq_cst)) return;
      if (BandJob *job = job_.load(std::memory_order_relaxed)) job->Help(seat);
    }
  }

  // Watches calls_ for a change while calls keep coming, then sleeps until
  // it changes. (Not std::atomic::wait: its shared waiter table would make
  // the library impossible to unload.) Returns its new value.
  std::uint32_t AwaitCall(std::uint32_t seen) {
    const long long watch = std::chrono::duration_cast<Clock::duration>(kWatchTime).count();
    for (int spins = 0;; ++spins) {
      const std::uint32_t now = calls_.load(std::memory_order_seq_cst);
      if (now != seen || stopping_.load(std::memory_order_seq_cst)) return now;
      if ((spins & 63) != 63) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        continue;
      }
      if (Now() - lastCall_.load(std::memory_order_relaxed) > watch) break;
    }
    {
      std::unique_lock<std::mutex> lock(sleep_);
      sleeping_.fetch_add(1, std::memory_order_seq_cst);
      // Stopping counts too: a helper that started after the pool's last
      // change of calls_ has never seen a value other than this one.
      wake_.wait(lock, [&] {
        return calls_.load(std::memory_order_seq_cst) != seen || stopping_.load(std::memory_order_seq_cst);
      });
      sleeping_.fetch_sub(1, std::memory_order_seq_cst);
    }
    // The caller wakes one sleeper and each woken helper the next, so that
    // the caller pays for one wake-up and goes on with its bands at once.
    if (sleeping_.load(std::memory_order_seq_cst) > 0) WakeOne();
    return calls_.load(std::memory_order_seq_cst);
  }

  // A sleeper has either not yet looked at calls_ (and holds sleep_, so
  // this waits until it sleeps) or sleeps, and one is woken.
  void WakeOne() {
    wakeStarted_.store(Now(), std::memory_order_relaxed);
    { const std::lock_guard<std::mutex> lock(sleep_); }
    wake_.notify_one();
  }

  bool WakeUnderWay() const {
    const long long underWay = std::chrono::duration_cast<Clock::duration>(kWakeUnderWay).count();
    return Now() - wakeStarted_.load(std::memory_order_relaxed) < underWay;
  }

  std::atomic<std::uint32_t> calls_{0};
  std::atomic<int> sleeping_{0};
  std::atomic<long long> lastCall_{0};
  std::atomic<long long> wakeStarted_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<BandJob *> job_{nullptr};
  std::atomic<int> started_{0};
  std::mutex growing_;
  std::mutex sleep_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
};

Pool pool;

}  // namespace

bool Call(BandJob &job, int helpers) { return pool.Call(job, helpers); }

// The helpers touch a job only through its atomic fields after its last
// band has finished, and the job outlives every call, so nothing to wait for.
void Release(BandJob &) { pool.Finished(); }

}  // namespace KivoPlugin::HelperPool
