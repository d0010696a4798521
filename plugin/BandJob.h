#pragma once
// The work of one entry call, split into bands that the calling thread and
// its helpers claim one at a time until none is left. Claiming is one
// compare-and-swap on a word that also carries the call's generation, so a
// helper that arrives late, when the call is over and another one may have
// begun, can never claim a band of the call it was woken for: it either
// claims a band of the call in progress or finds nothing to do.

#include <atomic>
#include <cstdint>

namespace KivoPlugin {

using BandFunction = void (*)(void *context, int band);

struct BandWork {
  BandFunction run;
  void *context;
  int count;  // bands 0..count-1, at most kMostBands
};

inline constexpr int kMostBands = 0xFFFF;
inline constexpr int kMostHelpers = 63;

class BandJob {
 public:
  // Makes work the call in progress, open to at most helpers helpers. Only
  // one call is in progress at a time, and a new one is published only when
  // the previous one has Finished().
  void Publish(const BandWork &work, int helpers);

  // A helper's visit: takes a seat if one is free and runs bands until none
  // is left. Safe at any time, also when no call is in progress.
  void Help();

  // Runs bands of the call in progress until none is left, without a seat
  // (the calling thread). Returns how many it ran.
  int RunClaimedBands();

  // Every band of the call in progress has been run to its end.
  bool Finished() const;

 private:
  // Claims one band of generation; -1 when none is left or the call is over.
  int Claim(std::uint64_t generation);
  bool TakeSeat(std::uint64_t &generation);

  // generation (20 bits) | seats allowed (6) | seats taken (6) | next band
  // (16) | band count (16)
  std::atomic<std::uint64_t> state_{0};
  std::atomic<int> finished_{0};
  BandWork work_{};
};

}  // namespace KivoPlugin
