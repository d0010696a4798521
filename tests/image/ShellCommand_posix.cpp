/*
 * Runs shell commands through popen and std::system and takes a status of zero as success.
 */
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/image/ShellCommand.h"

std::string RunShell(const std::string &command, bool &ok) {
  std::string output;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ok = false;
    return output;
  }
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  // pclose waits for the command to end. Output read before a failure is still returned, so
  // callers must check ok.
  ok = pclose(pipe) == 0;
  return output;
}

bool HavePrograms(const std::string &names) {
  std::istringstream words(names);
  std::string name;
  while (words >> name) {
    if (std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) != 0) return false;
  }
  return true;
}
