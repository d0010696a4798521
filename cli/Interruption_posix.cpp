#include <csignal>
#include <initializer_list>

#include "kivo/cli/Interruption.h"

namespace {

extern "C" void OnSignal(int signal) {
  NoteInterruption(128 + signal);
  // The next one ends the process at once.
  std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchInterruptions() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnSignal);
}
