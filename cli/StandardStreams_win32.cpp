#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "kivo/cli/StandardStreams.h"

namespace {

int dataDescriptor = -1;

// Priority 101, the first that programs may use: runs before the static
// objects of default priority, the toolkit's plug-in loader among them.
__attribute__((constructor(101))) void KeepStandardOutputForData() {
  dataDescriptor = _dup(_fileno(stdout));
  if (dataDescriptor >= 0) {
    _setmode(dataDescriptor, _O_BINARY);
    _dup2(_fileno(stderr), _fileno(stdout));
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
  }
  // This C library buffers a "line-buffered" stream fully: unbuffered, the
  // lines reach standard error in order with the command's own.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  _setmode(_fileno(stdin), _O_BINARY);
}

bool WriteAll(int descriptor, const char *bytes, std::size_t count) {
  while (count > 0) {
    const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(count, 1u << 20));
    const int written = _write(descriptor, bytes, piece);
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// How long a wait for input lasts before it looks at the stop condition again.
constexpr DWORD kStopPollMilliseconds = 100;

// Waits until standard input has bytes or its end; false when stop()
// turned true. Files are always ready; a pipe is asked how much it holds, a
// console is waited on.
bool WaitForInput(HANDLE from, const std::function<bool()> &stop) {
  const DWORD type = GetFileType(from);
  while (!stop()) {
    if (type == FILE_TYPE_PIPE) {
      DWORD available = 0;
      if (!PeekNamedPipe(from, nullptr, 0, nullptr, &available, nullptr) || available > 0) return true;
      Sleep(kStopPollMilliseconds / 4);
    } else if (type == FILE_TYPE_CHAR) {
      if (WaitForSingleObject(from, kStopPollMilliseconds) != WAIT_TIMEOUT) return true;
    } else {
      return true;
    }
  }
  return false;
}

// Reads what from holds; 0 at its end (a closed pipe included), -1 on an error.
int ReadSome(HANDLE from, char *buffer, DWORD size) {
  DWORD got = 0;
  if (ReadFile(from, buffer, size, &got, nullptr)) return static_cast<int>(got);
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

}  // namespace

void RestoreStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
  if (dataDescriptor < 0) return;
  _dup2(dataDescriptor, _fileno(stdout));
  // Binary, as the data: the text's bytes are the same in every build.
  _setmode(_fileno(stdout), _O_BINARY);
  SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(dataDescriptor)));
}

bool CopyToStandardOutput(const std::string &path, std::string &failure) {
  if (dataDescriptor < 0) {
    failure = "standard output is closed";
    return false;
  }
  const int file = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (file < 0) {
    failure = std::string("cannot read the result: ") + std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(1 << 16);
  bool copied = true;
  for (int got; copied && (got = _read(file, buffer.data(), static_cast<unsigned>(buffer.size()))) != 0;) {
    if (got < 0) {
      failure = std::string("cannot read the result: ") + std::strerror(errno);
      copied = false;
    } else if (!WriteAll(dataDescriptor, buffer.data(), static_cast<std::size_t>(got))) {
      failure = std::string("cannot write standard output: ") + std::strerror(errno);
      copied = false;
    }
  }
  _close(file);
  return copied;
}

bool CopyStandardInputTo(const std::string &path, const std::function<bool()> &stop, std::string &failure) {
  const int file = _open(path.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
  if (file < 0) {
    failure = std::string("cannot write a copy of standard input: ") + std::strerror(errno);
    return false;
  }
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::vector<char> buffer(1 << 16);
  bool copied = true;
  for (;;) {
    if (!WaitForInput(input, stop)) {
      failure = "interrupted while reading standard input";
      copied = false;
      break;
    }
    const int got = ReadSome(input, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (got == 0) break;
    if (got < 0) {
      failure = "cannot read standard input: Windows error " + std::to_string(GetLastError());
      copied = false;
      break;
    }
    if (!WriteAll(file, buffer.data(), static_cast<std::size_t>(got))) {
      failure = std::string("cannot write a copy of standard input: ") + std::strerror(errno);
      copied = false;
      break;
    }
  }
  if (_close(file) != 0 && copied) {
    failure = std::string("cannot write a copy of standard input: ") + std::strerror(errno);
    copied = false;
  }
  return copied;
}

std::string MakeTemporaryFile(const std::string &what, const std::string &ending, std::string &failure) {
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) {
    failure = "cannot find the temporary folder";
    return {};
  }
  // Unique among this process's files by the counter, among others' by the
  // process id and the clock; an existing name is passed over.
  static unsigned counter = 0;
  const unsigned long long salt = GetTickCount64() ^ (static_cast<unsigned long long>(_getpid()) << 20);
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long tag = salt + ++counter * 7919ull;
    char letters[7] = {};
    for (int i = 0; i < 6; ++i, tag /= 36) letters[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[tag % 36];
    const std::string name = std::string(folder) + "kivo-binarize-" + what + "-" + letters + ending;
    const int file = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file >= 0) {
      _close(file);
      return name;
    }
    if (errno != EEXIST) {
      failure = "cannot make a temporary file in " + std::string(folder) + ": " + std::strerror(errno);
      return {};
    }
  }
  failure = "cannot make a temporary file in " + std::string(folder) + ": every name tried exists";
  return {};
}
