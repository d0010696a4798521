/*
 * Deals the bands of one call out to seats and lets threads claim them without a lock, by
 * compare-and-swap on packed 64-bit words. Publish fills the seats and then state_; Help and
 * RunClaimedBands both end in RunFrom, which claims, runs and counts bands until Finished holds.
 * The generation in the words ties a claim to one call, and Publish may overwrite work_ only once
 * the previous call has Finished.
 */
#include "kivo/plugin/BandJob.h"

namespace KivoPlugin {

namespace {

// The two fields that grow by adding one, next band and seats taken, cannot carry into their
// neighbours: each is first checked to be below a limit that fits the same width.
constexpr int kCountShift = 0, kTakenShift = 16, kSeatsShift = 23, kGenerationShift = 44;
constexpr int kNextShift = 0, kEndShift = 16, kSeatGenerationShift = 32;
constexpr std::uint64_t kSixteenBits = 0xFFFF, kSevenBits = 0x7F, kTwentyBits = 0xFFFFF;

std::uint64_t Field(std::uint64_t word, int shift, std::uint64_t mask) { return (word >> shift) & mask; }
std::uint64_t GenerationOf(std::uint64_t state) { return state >> kGenerationShift; }

}  // namespace

void BandJob::Publish(const BandWork &work, int helpers) {
  work_ = work;
  finished_.store(0, std::memory_order_relaxed);
  const std::uint64_t generation = (GenerationOf(state_.load(std::memory_order_relaxed)) + 1) & kTwentyBits;
  const int seats = 1 + (helpers < kMostHelpers ? helpers : kMostHelpers);
  // Release, each: a thread that claims a band of this generation sees work_.
  for (int s = 0; s < seats; ++s) {
    // Neighbouring seats share a boundary, so no band is lost or doubled: 10 bands on 3 seats give
    // 0-2, 3-5 and 6-9. With fewer bands than seats, some runs are empty.
    const auto first = static_cast<std::uint64_t>(static_cast<std::int64_t>(work.count) * s / seats);
    const auto end = static_cast<std::uint64_t>(static_cast<std::int64_t>(work.count) * (s + 1) / seats);
    seats_[s].bands.store(generation << kSeatGenerationShift | end << kEndShift | first << kNextShift,
                          std::memory_order_release);
  }
  // Stored last, so a helper that reads this generation here finds the seats filled. Taken starts
  // at 1 because seat 0 is the calling thread's.
  state_.store(generation << kGenerationShift | static_cast<std::uint64_t>(seats) << kSeatsShift |
                   std::uint64_t{1} << kTakenShift | static_cast<std::uint64_t>(work.count) << kCountShift,
               std::memory_order_release);
}

int BandJob::Claim(int seat, std::uint64_t generation) {
  std::atomic<std::uint64_t> &bands = seats_[seat].bands;
  std::uint64_t word = bands.load(std::memory_order_acquire);
  for (;;) {
    if ((word >> kSeatGenerationShift) != generation) return -1;
    const std::uint64_t next = Field(word, kNextShift, kSixteenBits);
    if (next >= Field(word, kEndShift, kSixteenBits)) return -1;
    // A failed exchange reloads word, so generation and end are tested again before the next try.
    if (bands.compare_exchange_weak(word, word + (std::uint64_t{1} << kNextShift), std::memory_order_acquire))
      return static_cast<int>(next);
  }
}

int BandJob::RunFrom(int home, std::uint64_t generation) {
  // This may already be a later call's seat count; Claim then finds nothing under the old
  // generation.
  const int seats = static_cast<int>(Field(state_.load(std::memory_order_relaxed), kSeatsShift, kSevenBits));
  int ran = 0;
  for (int step = 0; step < seats; ++step) {
    const int seat = (home + step) % seats;
    int here = 0;
    for (int band = Claim(seat, generation); band >= 0; band = Claim(seat, generation), ++here)
      work_.run(work_.context, band);
    // Counted once per seat's run, so that the threads seldom touch the
    // shared count.
    if (here > 0) finished_.fetch_add(here, std::memory_order_release);
    ran += here;
  }
  return ran;
}

int BandJob::RunClaimedBands() { return RunFrom(0, GenerationOf(state_.load(std::memory_order_relaxed))); }

bool BandJob::TakeFreeSeat(int &seat, std::uint64_t &generation) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    const std::uint64_t taken = Field(state, kTakenShift, kSevenBits);
    if (taken >= Field(state, kSeatsShift, kSevenBits)) return false;
    if (state_.compare_exchange_weak(state, state + (std::uint64_t{1} << kTakenShift), std::memory_order_acquire)) {
      seat = static_cast<int>(taken);
      generation = GenerationOf(state);
      return true;
    }
  }
}

void BandJob::Help(int seat) {
  std::uint64_t generation = 0;
  if (seat > 0) {
    const std::uint64_t state = state_.load(std::memory_order_acquire);
    if (seat >= static_cast<int>(Field(state, kSeatsShift, kSevenBits))) return;
    generation = GenerationOf(state);
  } else if (!TakeFreeSeat(seat, generation)) {
    return;
  }
  // A claim succeeds only for this generation, so work_ is this call's
  // until its last band has finished, which needs this helper's bands too.
  RunFrom(seat, generation);
}

bool BandJob::Finished() const {
  // Acquire pairs with the release in RunFrom: whoever sees the full count also sees what the
  // bands wrote.
  return finished_.load(std::memory_order_acquire) >=
         static_cast<int>(Field(state_.load(std::memory_order_relaxed), kCountShift, kSixteenBits));
}

}  // namespace KivoPlugin
