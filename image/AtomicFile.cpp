#include "kivo/image/detail/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kivo::detail {

namespace {

// The folder part of a name, with its separator: empty for a bare name.
std::string FolderOf(const std::string &name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : name.substr(0, separator + 1);
}

constexpr const char *kTemporaryStart = ".kivo-";
constexpr const char *kTemporaryEnd = ".tmp";

// The host name as a part of a file name: characters other than letters,
// digits, '.', '-' and '_' become '_'.
std::string HostNamePart() {
  std::string name = AtomicFileSystem::HostName();
  for (char &c : name) {
    const bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!kept) c = '_';
  }
  return name.empty() ? "unknown" : name;
}

// A hidden name unique in this process; other processes, on this host or
// on others sharing the folder, differ by host name and process id.
std::string TemporaryName(const std::string &folder) {
  static const std::string host = HostNamePart();
  static std::atomic<unsigned long> counter{0};
  return folder + kTemporaryStart + host + "-" + std::to_string(AtomicFileSystem::ProcessId()) + "-" +
         std::to_string(++counter) + kTemporaryEnd;
}

// Digits only, and not too many for an unsigned long.
bool ParseId(const std::string &text, unsigned long &value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + static_cast<unsigned long>(c - '0');
  }
  return true;
}

constexpr int kNameAttempts = 100;

}  // namespace

bool TemporaryFileOwner(const std::string &fileName, std::string &host, unsigned long &processId) {
  const std::string start = kTemporaryStart, end = kTemporaryEnd;
  if (fileName.size() <= start.size() + end.size() || fileName.compare(0, start.size(), start) != 0 ||
      fileName.compare(fileName.size() - end.size(), end.size(), end) != 0) {
    return false;
  }
  // HOST-PID-COUNTER; the host name may hold '-' itself.
  const std::string middle = fileName.substr(start.size(), fileName.size() - start.size() - end.size());
  const std::size_t counterDash = middle.rfind('-');
  if (counterDash == std::string::npos || counterDash == 0) return false;
  const std::size_t idDash = middle.rfind('-', counterDash - 1);
  unsigned long counter = 0;
  if (idDash == std::string::npos || idDash == 0 || !ParseId(middle.substr(counterDash + 1), counter) ||
      !ParseId(middle.substr(idDash + 1, counterDash - idDash - 1), processId)) {
    return false;
  }
  host = middle.substr(0, idDash);
  return true;
}

std::string TemporaryFileHost() { return HostNamePart(); }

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

}  // namespace kivo::detail
