/*
 * Starts the program with CreateProcessA on three pipes, of which the child inherits just its own
 * ends. One thread writes the input and one thread per output stream collects it, so the child
 * does not block on a full pipe while the calling thread waits for it. A memory limit needs a
 * fixed order: start suspended, put into the job, then resume. The output is complete only after
 * the collectors are joined, and carriage returns are taken out of standard error after that.
 */
#include <windows.h>

#include <thread>

#include "tests/cli/CommandRunner.h"

namespace {

// Windows' rule for one argument of a command line: quoted when it holds a
// space, a tab or a quote, with the backslashes before a quote doubled.
std::string Quoted(const std::string &argument) {
  // An empty argument is quoted too, since it would otherwise vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only in front of a quote: one backslash and a quote become
    // three backslashes and a quote (2 * 1 + 1), while the one in C:\a b stays single.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // The closing quote follows, so backslashes at the end are doubled to keep it from being
  // escaped: one becomes two.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

// Takes over the handle and closes it. The loop ends when ReadFile fails, which happens once every
// write handle of the pipe is closed and the data is used up.
void Collect(HANDLE from, std::string &sink) {
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) sink.append(chunk, got);
  CloseHandle(from);
}

// A pipe whose end for the child is inherited and whose own end is not.
bool MakePipe(HANDLE &read, HANDLE &write, bool childReads) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  if (!CreatePipe(&read, &write, &inherited, 0)) return false;
  // CreatePipe makes both ends inheritable. If the child inherited the write end of its own
  // standard input, it would never see that input end.
  return SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
}

// Puts a suspended process in a new job object with a process memory limit.
HANDLE InJobWithMemoryLimit(HANDLE process, unsigned long long bytes) {
  const HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // ProcessMemoryLimit has no effect unless this flag is set.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  limits.ProcessMemoryLimit = static_cast<SIZE_T>(bytes);
  if (job != nullptr) {
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(job, process);
  }
  return job;
}

}  // namespace

CommandResult RunCommand(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandSetup &setup) {
  // No pseudo-terminal here: a test that needs one runs only where there is.
  if (setup.errorOnTerminal) return {};
  HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!MakePipe(inRead, inWrite, true) || !MakePipe(outRead, outWrite, false) || !MakePipe(errRead, errWrite, false)) {
    return {};
  }
  std::string commandLine = Quoted(program);
  for (const std::string &argument : arguments) commandLine += " " + Quoted(argument);
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = inRead;
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  PROCESS_INFORMATION child{};
  const char *directory = setup.workingDirectory.empty() ? nullptr : setup.workingDirectory.c_str();
  // A job limit needs the child suspended, so that it runs no code before the limit applies.
  const DWORD flags = (setup.ownConsole ? CREATE_NEW_CONSOLE : CREATE_NEW_PROCESS_GROUP) |
                      (setup.jobMemoryLimit > 0 ? CREATE_SUSPENDED : 0);
  const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                      directory, &start, &child);
  // Closed whether or not the start worked. If this process kept outWrite or errWrite, the
  // collectors would never reach the end of their pipes.
  for (HANDLE childEnd : {inRead, outWrite, errWrite}) CloseHandle(childEnd);
  if (!started) {
    for (HANDLE ownEnd : {inWrite, outRead, errRead}) CloseHandle(ownEnd);
    return {};
  }
  HANDLE job = nullptr;
  if (setup.jobMemoryLimit > 0) {
    job = InJobWithMemoryLimit(child.hProcess, setup.jobMemoryLimit);
    ResumeThread(child.hThread);
  }
  std::thread feeder([&setup, &child, inWrite] {
    const std::string &text = setup.standardInput;
    DWORD wrote = 0;
    for (std::size_t done = 0; done < text.size(); done += wrote) {
      if (!WriteFile(inWrite, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr)) break;
    }
    if (setup.keepInputOpen) WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(inWrite);
  });
  CommandResult result;
  std::thread outCollector([&] { Collect(outRead, result.out); });
  std::thread errCollector([&] { Collect(errRead, result.err); });
  // The open process handle keeps this id from being reused, even if the child has already ended.
  if (setup.whileRunning) setup.whileRunning(static_cast<int>(child.dwProcessId));
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  if (job != nullptr) CloseHandle(job);
  feeder.join();
  outCollector.join();
  errCollector.join();
  // Codes above the int range turn negative: 0xC0000005, an access violation, becomes -1073741819.
  result.status = static_cast<int>(status);
  // Standard error is text, whose lines end in CR LF here.
  for (std::size_t at = 0; (at = result.err.find("\r\n", at)) != std::string::npos;) result.err.erase(at, 1);
  return result;
}
