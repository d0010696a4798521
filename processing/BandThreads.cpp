#include "kivo/processing/detail/BandThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kivo::detail {

namespace {

// Below this many pixels per thread a band's work is shorter than the
// wake-up of a sleeping thread.
constexpr long long kPixelsPerThread = 256 * 1024;

// Asked once: the C library reads a system file for it on every call.
int ProcessorCount() {
  static const int count = [] {
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : static_cast<int>(std::min(processors, 64u));
  }();
  return count;
}

using Clock = std::chrono::steady_clock;

// Threaded calls keep a balance of the time they saved against one thread:
// what the calling thread's own bands took, times the share of the bands
// they were, minus what the call took. When it falls below zero (the
// workers were kept off their processors by other work, or took longer to
// wake than the pass lasts) calls run on one thread for a while: 1 ms at
// first, twice as long after each further fall up to half a second, and
// half as long again once the balance has filled up. The threads come back
// with half a full balance: the first call after a pause wakes them late,
// and with no credit that one call would send the calls back to one thread
// for longer each time. So a busy machine pays for a few slow calls a
// second at most.
class Balance {
 public:
  static constexpr Clock::duration kShortestBackOff = std::chrono::milliseconds(1);
  static constexpr Clock::duration kLongestBackOff = std::chrono::milliseconds(500);
  static constexpr Clock::duration kFull = std::chrono::milliseconds(10);

  bool OnOneThread() const { return Clock::now().time_since_epoch().count() < oneThreadUntil_.load(); }

  // Only with the pool's call lock held.
  void Judge(Clock::duration total, Clock::duration own, int ownBands, int bands) {
    const auto alone = std::chrono::duration_cast<Clock::duration>(own * (static_cast<double>(bands) / ownBands));
    balance_ += alone - total;
    if (balance_ < Clock::duration::zero()) {
      oneThreadUntil_.store((Clock::now() + backOff_).time_since_epoch().count());
      backOff_ = std::min(backOff_ * 2, kLongestBackOff);
      balance_ = kFull / 2;
    } else if (balance_ > kFull) {
      backOff_ = std::max(backOff_ / 2, kShortestBackOff);
      balance_ = kFull;
    }
  }

 private:
  std::atomic<Clock::rep> oneThreadUntil_{0};
  Clock::duration backOff_ = kShortestBackOff;
  Clock::duration balance_{};
};

Balance &TheBalance() {
  static Balance balance;
  return balance;
}

// Worker w runs the bands w + 1, w + 1 + participants, ... of each call.
class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &worker : workers_) worker.join();
  }

  std::mutex &CallLock() { return call_; }

  // Only with CallLock held.
  void Run(int bands, const std::function<void(int)> &body) {
    const int participants = std::min(bands, ProcessorCount());
    while (static_cast<int>(workers_.size()) < participants - 1) {
      // A new worker starts from the calls made so far, so that it takes part
      // in this one even when it starts after the call was posted.
      const int index = static_cast<int>(workers_.size());
      const std::uint64_t posted = generation_;
      workers_.emplace_back([this, index, posted] { Work(index, posted); });
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body_ = &body;
      bands_ = bands;
      participants_ = participants;
      pending_ = participants - 1;
      ++generation_;
    }
    const Clock::time_point start = Clock::now();
    wake_.notify_all();
    const Clock::time_point called = Clock::now();
    RunShare(0, body, bands, participants);
    const Clock::duration own = Clock::now() - called;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    body_ = nullptr;
    lock.unlock();
    TheBalance().Judge(Clock::now() - start, own, (bands + participants - 1) / participants, bands);
  }

 private:
  static void RunShare(int participant, const std::function<void(int)> &body, int bands, int participants) {
    for (int band = participant; band < bands; band += participants) body(band);
  }

  void Work(int index, std::uint64_t seen) {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      const int participant = index + 1;
      if (participant >= participants_) continue;
      const std::function<void(int)> *body = body_;
      const int bands = bands_, participants = participants_;
      lock.unlock();
      RunShare(participant, *body, bands, participants);
      lock.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  std::mutex call_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> workers_;
  const std::function<void(int)> *body_ = nullptr;
  int bands_ = 0, participants_ = 0, pending_ = 0;
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
};

Pool &ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

int BandThreadsFor(long long pixels, int requested) {
  if (requested > 0) return std::min(requested, ProcessorCount());
  if (TheBalance().OnOneThread()) return 1;
  return static_cast<int>(std::clamp<long long>(pixels / kPixelsPerThread, 1, ProcessorCount()));
}

void RunBands(int bands, const std::function<void(int)> &body) {
  if (bands <= 1) {
    if (bands == 1) body(0);
    return;
  }
  Pool &pool = ThePool();
  std::unique_lock<std::mutex> call(pool.CallLock(), std::try_to_lock);
  if (!call.owns_lock()) {
    for (int band = 0; band < bands; ++band) body(band);
    return;
  }
  pool.Run(bands, body);
}

}  // namespace kivo::detail
