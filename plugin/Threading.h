#pragma once
// How many threads the entries use. The limit is KIVO_THREADS when it holds a
// positive number (1 switches threading off), else the number of processors
// this process may run on. An operation uses more than one thread only when
// its image is large enough for the extra threads to pay for waking them.

#include <cstdint>

namespace KivoPlugin {

// The most threads an entry may use, at least 1.
int ThreadLimit();

// Replaces the limit with threads (>= 1); 0 restores the default. Returns
// the limit now in effect.
int SetThreadLimit(int threads);

// The threads that pay for work on pixels pixels, when one extra thread pays
// from pixelsPerThread pixels on; never more than ThreadLimit(), and 1
// while threaded calls back off (Bands.h).
int ThreadsFor(std::int64_t pixels, std::int64_t pixelsPerThread);

// Tests: when on, every image is split over ThreadLimit() threads in bands
// of as few rows as possible, however small it is, so that band edges fall
// everywhere.
void SetSplitEveryImage(bool on);
bool SplitsEveryImage();

// The processors this process may run on (affinity), at least 1.
int UsableProcessorCount();

}  // namespace KivoPlugin
