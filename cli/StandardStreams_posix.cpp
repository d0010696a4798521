#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "kivo/cli/StandardStreams.h"

namespace {

int dataDescriptor = -1;

// Priority 101, the first that programs may use: runs before the static
// objects of default priority, the toolkit's plug-in loader among them.
__attribute__((constructor(101))) void KeepStandardOutputForData() {
  dataDescriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (dataDescriptor >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  // Lines printed there reach standard error as they are printed, in order
  // with the command's own, instead of when the process ends.
  setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // A reader that goes away fails the write with EPIPE instead of ending
  // the process with temporary files left.
  signal(SIGPIPE, SIG_IGN);
}

bool WriteAll(int descriptor, const char *bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// How long a read waits before it looks at the stop condition again.
constexpr int kStopPollMilliseconds = 100;

// Waits until from has bytes or its end; false when stop() turned true.
bool WaitForInput(int from, const std::function<bool()> &stop) {
  pollfd input{from, POLLIN, 0};
  while (!stop()) {
    const int ready = poll(&input, 1, kStopPollMilliseconds);
    if (ready < 0 && errno == EINTR) continue;  // a signal: look at stop() again
    if (ready != 0) return true;                // input, its end, or an error that read reports
  }
  return false;
}

bool Copy(
    int from, int to, std::string &failure, const char *readWhat, const char *writeWhat,
    const std::function<bool()> &stop = [] { return false; }) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    if (!WaitForInput(from, stop)) {
      failure = std::string("interrupted while reading ") + readWhat;
      return false;
    }
    const ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failure = std::string("cannot read ") + readWhat + ": " + std::strerror(errno);
      return false;
    }
    if (got == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
      failure = std::string("cannot write ") + writeWhat + ": " + std::strerror(errno);
      return false;
    }
  }
}

}  // namespace

void RestoreStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
  if (dataDescriptor >= 0) dup2(dataDescriptor, STDOUT_FILENO);
}

bool CopyToStandardOutput(const std::string &path, std::string &failure) {
  if (dataDescriptor < 0) {
    failure = "standard output is closed";
    return false;
  }
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    failure = std::string("cannot read the result: ") + std::strerror(errno);
    return false;
  }
  const bool copied = Copy(file, dataDescriptor, failure, "the result", "standard output");
  close(file);
  return copied;
}

bool CopyStandardInputTo(const std::string &path, const std::function<bool()> &stop, std::string &failure) {
  const int file = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (file < 0) {
    failure = std::string("cannot write a copy of standard input: ") + std::strerror(errno);
    return false;
  }
  bool copied = Copy(STDIN_FILENO, file, failure, "standard input", "a copy of standard input", stop);
  if (close(file) != 0 && copied) {
    failure = std::string("cannot write a copy of standard input: ") + std::strerror(errno);
    copied = false;
  }
  return copied;
}

std::string MakeTemporaryFile(const std::string &what, const std::string &ending, std::string &failure) {
  const char *folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kivo-binarize-" + what +
                     "-XXXXXX" + ending;
  const int file = mkstemps(name.data(), static_cast<int>(ending.size()));
  if (file < 0) {
    failure = "cannot make a temporary file in " + name.substr(0, name.rfind('/')) + ": " + std::strerror(errno);
    return {};
  }
  close(file);
  return name;
}
