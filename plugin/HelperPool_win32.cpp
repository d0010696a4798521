#include <windows.h>

#include <mutex>

#include "kivo/plugin/HelperPool.h"

namespace KivoPlugin::HelperPool {

namespace {

// The helpers are callbacks of the process's system thread pool, submitted
// for one call and waited for before that call returns. The library keeps
// no thread and no pool object between calls, so unloading it and ending
// the process never wait for anything (no waiting under the loader lock),
// and the callbacks are bound to this library, so that the pool holds it
// loaded while one of them could still run.
//
// Submitting a callback costs several microseconds under Wine, so the caller
// submits one and each visit submits the next, until as many have been
// submitted as the call asked for, there is nothing left to do, or the
// caller has closed the call.
PTP_WORK work = nullptr;
int submissionsLeft = 0;
bool closed = true;
std::mutex submitting;

void SubmitNext(BandJob &job) {
  const std::lock_guard<std::mutex> lock(submitting);
  if (closed || submissionsLeft == 0 || job.Finished()) return;
  --submissionsLeft;
  SubmitThreadpoolWork(work);
}

void CALLBACK Visit(PTP_CALLBACK_INSTANCE, void *context, PTP_WORK) {
  BandJob &job = *static_cast<BandJob *>(context);
  SubmitNext(job);
  job.Help();
}

HMODULE ThisLibrary() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Visit), &module);
  return module;
}

}  // namespace

// The system pool's threads cannot be told apart awake or asleep: every
// call counts.
bool Call(BandJob &job, int helpers) {
  TP_CALLBACK_ENVIRON environment;
  InitializeThreadpoolEnvironment(&environment);
  if (HMODULE library = ThisLibrary()) SetThreadpoolCallbackLibrary(&environment, library);
  work = CreateThreadpoolWork(Visit, &job, &environment);
  DestroyThreadpoolEnvironment(&environment);
  // Without a work object the calling thread runs every band itself.
  if (work == nullptr) return false;
  {
    const std::lock_guard<std::mutex> lock(submitting);
    closed = false;
    submissionsLeft = helpers;
  }
  SubmitNext(job);
  return true;
}

void Release(BandJob &) {
  if (work == nullptr) return;
  {
    // No visit submits another from here on.
    const std::lock_guard<std::mutex> lock(submitting);
    closed = true;
  }
  // Every band has run: visits that have not started are cancelled, those
  // that have are waited for (they find nothing left and return).
  WaitForThreadpoolWorkCallbacks(work, TRUE);
  CloseThreadpoolWork(work);
  work = nullptr;
}

}  // namespace KivoPlugin::HelperPool
