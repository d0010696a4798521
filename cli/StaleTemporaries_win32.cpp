/*
 * Tells whether a process id is in use by opening the process and asking for its exit code.
 */
#include <windows.h>

#include "kivo/cli/StaleTemporaries.h"

bool ProcessExists(unsigned long processId) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) {
    // Denied: it exists but belongs to someone else.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  DWORD code = 0;
  // A process that has ended can still be opened while handles to it remain.
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}
