#pragma once
// The work of one entry call, split into bands. The bands are dealt out in
// contiguous runs to seats, one seat per thread of the call: the calling
// thread has seat 0, each helper the seat of its own number, so that the
// same thread works on the same rows in every call of the same size and
// finds them in its own cache. A thread runs the bands of its seat, then
// takes what is left of the others' (a helper that starts late loses its
// bands to the others). Claiming a band is one compare-and-swap on a word of
// its seat that also carries the call's generation, so a helper that arrives
// late, when the call is over and another one may have begun, can never
// claim a band of the call it was woken for: it either claims a band of the
// call in progress or finds nothing to do.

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
  // Makes work the call in progress, with seats for at most helpers
  // helpers. Only one call is in progress at a time, and a new one is
  // published only when the previous one has Finished().
  void Publish(const BandWork &work, int helpers);

  // A helper's visit, at seat (1..helpers) when one is given, else at the
  // first free one: runs bands until none is left. Safe at any time, also
  // when no call is in progress or the seat is not one of the call's.
  void Help(int seat = 0);

  // Runs bands of the call in progress from seat 0 until none is left (the
  // calling thread). Returns how many it ran.
  int RunClaimedBands();

  // Every band of the call in progress has been run to its end.
  bool Finished() const;

 private:
  // Runs bands from home, then from the other seats, all of generation.
  int RunFrom(int home, std::uint64_t generation);
  // Claims one band of generation from seat; -1 when it has none left or
  // the call is over.
  int Claim(int seat, std::uint64_t generation);
  bool TakeFreeSeat(int &seat, std::uint64_t &generation);

  // generation (20 bits) | seats (7) | seats taken (7) | band count (16)
  std::atomic<std::uint64_t> state_{0};
  std::atomic<int> finished_{0};
  BandWork work_{};
  // generation (20 bits) | end (16) | next band (16); one cache line each,
  // so that a thread claims its own bands without moving the others' lines.
  struct alignas(64) Seat {
    std::atomic<std::uint64_t> bands{0};
  };
  Seat seats_[kMostHelpers + 1];
};

}  // namespace KivoPlugin
