#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <atomic>

#include "tests/support/StartingThreads.h"

namespace {

// Threads other than the main one that the loader has announced as started
// and not yet as ended.
std::atomic<int> runningThreads{0};

void NTAPI CountThread(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) runningThreads.fetch_add(1);
  if (reason == DLL_THREAD_DETACH) runningThreads.fetch_sub(1);
}

// Threads of this process that the system lists, those still starting
// included; 0 when the list cannot be had.
int ListedThreads() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  const DWORD self = GetCurrentProcessId();
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == self) ++count;
  CloseHandle(snapshot);
  return count;
}

// Long enough for a thread to start on a busy machine; a program whose wait
// runs out still exits.
constexpr unsigned kExitLimitMilliseconds = 10000;

// Destroyed as the program exits, before the system ends the process.
struct WaitAtExit {
  ~WaitAtExit() { testsupport::WaitUntilThreadsStarted(kExitLimitMilliseconds); }
} waitAtExit;

}  // namespace

// The loader calls every callback of the .CRT$XL* sections as a thread starts
// and as it ends, on that thread.
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kivoCountThread = CountThread;

namespace testsupport {

bool WaitUntilThreadsStarted(unsigned limitMilliseconds) {
  const ULONGLONG end = GetTickCount64() + limitMilliseconds;
  while (ListedThreads() - 1 > runningThreads.load()) {
    if (GetTickCount64() >= end) return false;
    Sleep(1);
  }
  return true;
}

}  // namespace testsupport
