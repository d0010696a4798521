#include <windows.h>

#include "kivo/cli/Interruption.h"

namespace {

// The statuses of the POSIX build for the signal each event stands for.
int StatusOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return 130;  // SIGINT
    case CTRL_CLOSE_EVENT:
      return 129;  // SIGHUP: the console window was closed
    default:
      return 143;  // SIGTERM: log-off or shut-down
  }
}

// The system calls this on a thread of its own. The second event goes to
// the default handler, which ends the process at once.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (!NoteInterruption(StatusOf(event))) return FALSE;
  // After these three the system ends the process as soon as the handler
  // returns, so the handler waits while the run stops: main's return ends
  // the process, with this thread, and its status. The system's own limit
  // (about 5 s for a closed console) still applies.
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void CatchInterruptions() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
