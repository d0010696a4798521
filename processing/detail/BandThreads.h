#pragma once
// A pool of threads that the toolkit's whole-image passes share: a call cuts
// its image into bands and each band runs on a thread of its own, band b
// always on the same thread from call to call, so that its rows stay in that
// core's cache. The threads sleep between calls; nothing spins.

#include <functional>

namespace kivo::detail {

// How many threads a pass over the given pixel count may use: 1 for a
// small image, where waking threads costs more than they save; requested
// when it is above 0 (capped by the processors the machine has).
int BandThreadsFor(long long pixels, int requested);

// Runs body(0) .. body(bands - 1), band 0 on the calling thread and the others
// on the pool, and returns when every band is done. When another call holds
// the pool (several threads of a program each running a pass), every band
// runs on the calling thread instead, so no call waits for another.
void RunBands(int bands, const std::function<void(int)> &body);

}  // namespace kivo::detail
