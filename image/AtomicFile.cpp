#include "kivo/image/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The folder part of a name, with its separator: empty for a bare name.
std::string FolderOf(const std::string &name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

// A hidden name unique in this process; other processes differ by their id.
std::string TemporaryName(const std::string &folder) {
  static std::atomic<unsigned long> counter{0};
  return folder + ".kivo-" + std::to_string(AtomicFileSystem::ProcessId()) + "-" + std::to_string(++counter) + ".tmp";
}

constexpr int kNameAttempts = 100;

}  // namespace

CAtomicFile::CAtomicFile(const std::string &targetName) : target(targetName) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    failure = "not a regular file";
    return;
  }
  const std::string folder = FolderOf(target);
  int openError = 0;
  // A name taken by another writer in the same folder is skipped.
  for (int attempt = 0; attempt < kNameAttempts && file == nullptr; ++attempt) {
    temporary = TemporaryName(folder);
    file = AtomicFileSystem::CreateNew(temporary, openError);
    if (file == nullptr && openError != EEXIST) break;
  }
  if (file == nullptr) {
    temporary.clear();
    Fail("cannot create a file in " + (folder.empty() ? std::string("the current folder") : folder), openError);
  }
}

CAtomicFile::~CAtomicFile() { Discard(); }

bool CAtomicFile::Write(const void *bytes, std::size_t count) {
  if (!IsGood()) return false;
  if (std::fwrite(bytes, 1, count, file) != count) Fail("write failed", errno);
  return IsGood();
}

bool CAtomicFile::Commit(bool replaceExisting) {
  if (!IsGood()) return false;
  // Buffered bytes reach the file system only now: a full disk shows here.
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  file = nullptr;
  if (!flushed || !closed) {
    Fail("write failed", flushed ? closeError : flushError);
    Discard();
    return false;
  }
  int moveError = 0;
  if (!AtomicFileSystem::Move(temporary, target, replaceExisting, moveError)) {
    if (moveError == EEXIST) {
      failure = "file exists";
    } else {
      Fail("cannot move the finished file to its name", moveError);
    }
    Discard();
    return false;
  }
  temporary.clear();
  return true;
}

void CAtomicFile::Fail(const std::string &what, int error) {
  if (!failure.empty()) return;
  failure = error != 0 ? what + ": " + std::strerror(error) : what;
}

void CAtomicFile::Discard() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  if (!temporary.empty()) {
    AtomicFileSystem::Remove(temporary);
    temporary.clear();
  }
}
