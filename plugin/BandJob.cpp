#include "kivo/plugin/BandJob.h"

namespace KivoPlugin {

namespace {

constexpr int kCountShift = 0, kNextShift = 16, kTakenShift = 32, kAllowedShift = 38, kGenerationShift = 44;
constexpr std::uint64_t kSixteenBits = 0xFFFF, kSixBits = 0x3F;

std::uint64_t Field(std::uint64_t state, int shift, std::uint64_t mask) { return (state >> shift) & mask; }
std::uint64_t GenerationOf(std::uint64_t state) { return state >> kGenerationShift; }

}  // namespace

void BandJob::Publish(const BandWork &work, int helpers) {
  work_ = work;
  finished_.store(0, std::memory_order_relaxed);
  const std::uint64_t generation = (GenerationOf(state_.load(std::memory_order_relaxed)) + 1) & 0xFFFFF;
  const std::uint64_t allowed = static_cast<std::uint64_t>(helpers < kMostHelpers ? helpers : kMostHelpers);
  // Release: a helper that claims a band of this generation sees work_.
  state_.store(
      generation << kGenerationShift | allowed << kAllowedShift | static_cast<std::uint64_t>(work.count) << kCountShift,
      std::memory_order_release);
}

bool BandJob::TakeSeat(std::uint64_t &generation) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    const std::uint64_t taken = Field(state, kTakenShift, kSixBits);
    if (taken >= Field(state, kAllowedShift, kSixBits)) return false;
    if (Field(state, kNextShift, kSixteenBits) >= Field(state, kCountShift, kSixteenBits)) return false;
    if (state_.compare_exchange_weak(state, state + (std::uint64_t{1} << kTakenShift), std::memory_order_acquire)) {
      generation = GenerationOf(state);
      return true;
    }
  }
}

int BandJob::Claim(std::uint64_t generation) {
  std::uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if (GenerationOf(state) != generation) return -1;
    const std::uint64_t next = Field(state, kNextShift, kSixteenBits);
    if (next >= Field(state, kCountShift, kSixteenBits)) return -1;
    if (state_.compare_exchange_weak(state, state + (std::uint64_t{1} << kNextShift), std::memory_order_acquire))
      return static_cast<int>(next);
  }
}

int BandJob::RunClaimedBands() {
  const std::uint64_t generation = GenerationOf(state_.load(std::memory_order_relaxed));
  int ran = 0;
  for (int band = Claim(generation); band >= 0; band = Claim(generation), ++ran) {
    work_.run(work_.context, band);
    finished_.fetch_add(1, std::memory_order_release);
  }
  return ran;
}

void BandJob::Help() {
  std::uint64_t generation = 0;
  if (!TakeSeat(generation)) return;
  // The claim succeeded for this generation, so work_ is this call's until
  // its last band has finished, which needs this helper's bands too.
  for (int band = Claim(generation); band >= 0; band = Claim(generation)) {
    work_.run(work_.context, band);
    finished_.fetch_add(1, std::memory_order_release);
  }
}

bool BandJob::Finished() const {
  return finished_.load(std::memory_order_acquire) >=
         static_cast<int>(Field(state_.load(std::memory_order_relaxed), kCountShift, kSixteenBits));
}

}  // namespace KivoPlugin
