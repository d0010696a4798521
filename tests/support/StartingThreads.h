#pragma once
// Under Wine, a process that exits while one of its threads is still starting
// is killed with SIGSEGV. GoogleTest starts such a thread on Windows (the
// watcher of its thread-local values) at the first SCOPED_TRACE, skip or
// failure, often just before the test exits; so every Windows test program
// waits, as it exits, until each of its threads has started.

namespace testsupport {

// Waits, on the main thread, until every other thread of this process has
// started running (the loader has announced it to the program) or has ended.
// False when limitMilliseconds passed first.
bool WaitUntilThreadsStarted(unsigned limitMilliseconds);

}  // namespace testsupport
