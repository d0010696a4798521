#pragma once
// Running an entry's work in bands over threads (Threading.h says how many).
// Every band runs exactly once and the call returns when all have finished;
// bands may run in any order and at the same time, so each band must write
// bytes of its own and read only bytes that no band writes.

#include <cstdint>

#include "kivo/plugin/BandJob.h"

namespace KivoPlugin {

// Runs bands 0..work.count-1 on the calling thread and up to threads-1
// helpers. Runs them all on the calling thread when threads is 1, when
// another call is in progress, or while recent calls showed that the
// helpers were not getting to run (every processor busy): threaded calls
// that were slower than the calling thread alone back off to one thread.
void RunBands(const BandWork &work, int threads);

// Starts the judging of slow calls afresh: the next call uses its helpers.
void ForgetSlowCalls();

// While recent threaded calls were slower than one thread: calls then run
// on one thread, and in one band, which saves the bands' own costs (row
// buffers and edge rows per band).
bool OnOneThreadForNow();

// Rows [first, end) of band k of rows rows split into count bands.
struct RowRange {
  int first, end;
};
inline RowRange BandRows(int rows, int count, int k) {
  const auto at = [&](int i) { return static_cast<int>(static_cast<std::int64_t>(rows) * i / count); };
  return {at(k), at(k + 1)};
}

// The number of bands for rows rows on threads threads: a few per thread,
// so that a helper that starts late still finds work, and no band empty.
int BandCountFor(int rows, int threads);

// body(k) for every band k of count bands, as RunBands.
template <typename Body>
void ForEachBand(int count, int threads, Body &body) {
  if (threads <= 1 || count <= 1) {
    for (int k = 0; k < count; ++k) body(k);
    return;
  }
  const BandWork work{[](void *context, int band) { (*static_cast<Body *>(context))(band); }, &body, count};
  RunBands(work, threads);
}

}  // namespace KivoPlugin
