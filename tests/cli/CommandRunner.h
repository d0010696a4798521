#pragma once
// Runs a program as a child process and collects what it prints, for the
// tests of the batch command.

#include <functional>
#include <string>
#include <vector>

struct CommandResult {
  int status = -1;  // exit status, or 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

struct CommandSetup {
  std::string standardInput;     // written to the child's standard input, then closed
  bool keepInputOpen = false;    // Windows: standard input closed only when the child has ended
  bool errorOnTerminal = false;  // standard error on a pseudo-terminal instead of a pipe
  std::string workingDirectory;  // empty: the test's own
  bool ownConsole = false;       // Windows: a console of its own, to which console events can be sent
  // Windows: above 0, the child runs in a job object with this process
  // memory limit, as schedulers and services run programs.
  unsigned long long jobMemoryLimit = 0;
  // Called with the child's process id once it runs, while its output is
  // collected on another thread.
  std::function<void(int pid)> whileRunning;
};

CommandResult RunCommand(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandSetup &setup = {});
