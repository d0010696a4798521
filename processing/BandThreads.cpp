#include "kivo/processing/detail/BandThreads.h"

#include <algorithm>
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
    wake_.notify_all();
    RunShare(0, body, bands, participants);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    body_ = nullptr;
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
