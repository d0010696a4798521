#pragma once
// The threads that help the calling thread with a published band job. They
// come into being at the first call that asks for them, never when the
// library is loaded, and nothing of them is visible to the caller: a call
// returns only after Release, when no helper runs any of the job's code.

#include "kivo/plugin/BandJob.h"

namespace KivoPlugin::HelperPool {

// Asks up to helpers threads to visit job (BandJob::Help) and returns at
// once; a helper that comes late finds nothing left and leaves. Returns
// false when helpers had to be woken from sleep first (they then come late,
// and the call says nothing about how well they run).
bool Call(BandJob &job, int helpers);

// Returns when no helper asked for by Call runs code of job any more. The
// caller has seen job.Finished() before.
void Release(BandJob &job);

}  // namespace KivoPlugin::HelperPool
