/*
 * Starts the program with fork and execv, its standard streams tied to pipes or, for errors on
 * request, to a pseudo-terminal. One thread feeds the input and another drains both outputs while
 * the calling thread runs the callback and waits, so a full pipe does not stall the child. The
 * child is reaped first, then both threads are joined, and only then is the result complete.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/cli/CommandRunner.h"

namespace {

// Reads both descriptors until both are closed (a pseudo-terminal's master
// reports EIO instead once the child has gone).
void Collect(int outFd, int errFd, std::string &out, std::string &err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string *sinks[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        // poll skips an entry with a negative descriptor and clears its revents, so the other
        // stream goes on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

CommandResult RunCommand(const std::string &program, const std::vector<std::string> &arguments,
                         const CommandSetup &setup) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  int errChild = -1, errParent = -1;
  if (setup.errorOnTerminal) {
    errParent = posix_openpt(O_RDWR | O_NOCTTY);
    if (errParent < 0 || grantpt(errParent) != 0 || unlockpt(errParent) != 0) return {};
    errChild = open(ptsname(errParent), O_RDWR | O_NOCTTY);
  } else {
    if (pipe(err) != 0) return {};
    errParent = err[0];
    errChild = err[1];
  }
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(errChild, 2);
    // The child has to drop its copy of in[1], or its own standard input would never reach end of
    // file.
    for (int fd : {in[0], in[1], out[0], out[1], errChild, errParent}) close(fd);
    if (!setup.workingDirectory.empty() && chdir(setup.workingDirectory.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // As long as the parent held out[1] or errChild, Collect would wait for an end that never comes.
  close(in[0]);
  close(out[1]);
  close(errChild);
  // The input is small; a child that does not read it gets it all anyway.
  std::thread feeder([&setup, fd = in[1]] {
    // With SIGPIPE ignored, writing to a child that has closed its input makes write return -1,
    // which ends the loop instead of the test program.
    signal(SIGPIPE, SIG_IGN);
    const std::string &text = setup.standardInput;
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
      if (wrote <= 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    close(fd);
  });
  CommandResult result;
  std::thread collector([&] { Collect(out[0], errParent, result.out, result.err); });
  // Comes before waitpid: until the child is reaped, its process id cannot pass to another
  // process.
  if (setup.whileRunning) setup.whileRunning(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  feeder.join();
  collector.join();
  // An exit status of 3 stays 3, and an end by SIGTERM, signal 15, gives 143.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
