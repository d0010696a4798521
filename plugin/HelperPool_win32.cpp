#include <windows.h>

#include "kivo/plugin/HelperPool.h"

namespace KivoPlugin::HelperPool {

namespace {

// The helpers are callbacks of the process's system thread pool, submitted
// for one call and waited for before that call returns. The library keeps
// no thread and no pool object between calls, so unloading it and ending
// the process never wait for anything (no waiting under the loader lock),
// and the callbacks are bound to this library, so that the pool holds it
// loaded while one of them could still run.
PTP_WORK work = nullptr;

void CALLBACK Visit(PTP_CALLBACK_INSTANCE, void *context, PTP_WORK) { static_cast<BandJob *>(context)->Help(); }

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
  for (int k = 0; k < helpers; ++k) SubmitThreadpoolWork(work);
  return true;
}

void Release(BandJob &) {
  if (work == nullptr) return;
  // Every band has run: visits that have not started are cancelled, those
  // that have are waited for (they find nothing left and return).
  WaitForThreadpoolWorkCallbacks(work, TRUE);
  CloseThreadpoolWork(work);
  work = nullptr;
}

}  // namespace KivoPlugin::HelperPool
