#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/StartingThreads.h"

namespace {

DWORD WINAPI DoNothing(LPVOID) { return 0; }

// A suspended thread exists but has not started: exiting now is what crashed
// under Wine, so the wait must not end before the thread runs.
TEST(StartingThreads, WaitEndsOnlyOnceEveryThreadRuns) {
  const HANDLE thread = CreateThread(nullptr, 0, DoNothing, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(testsupport::WaitUntilThreadsStarted(100));
  ResumeThread(thread);
  EXPECT_TRUE(testsupport::WaitUntilThreadsStarted(10000));
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// GoogleTest's watcher thread, started by the first SCOPED_TRACE, never ends
// before the program: the wait ends only when its start has been seen.
TEST(StartingThreads, WaitEndsOnceTheWatcherOfScopedTracesRuns) {
  { SCOPED_TRACE("starts GoogleTest's watcher thread"); }
  EXPECT_TRUE(testsupport::WaitUntilThreadsStarted(10000));
}

}  // namespace
