#include <signal.h>

#include <cerrno>

#include "kivo/cli/StaleTemporaries.h"

bool ProcessExists(unsigned long processId) {
  // Signal 0 checks only; EPERM: it exists but belongs to another user.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
