#pragma once
// A file that appears under its name only once it is complete. The bytes go
// to a temporary file in the target's own folder (so that the final move
// never crosses file systems); Commit moves it over the target in one step.
// A file that is never committed, or whose writing failed, is removed: a
// failed or interrupted write leaves the target as it was and no temporary
// file behind. The move is atomic against failures of the writer, not against
// a power loss (the data are not forced to the disk first).

#include <cstddef>
#include <cstdio>
#include <string>

namespace kivo::detail {

class CAtomicFile {
 public:
  // Creates the temporary file. A target that exists but is not a regular
  // file (a folder, a device, a pipe) is refused: moving over it would
  // replace the special file itself.
  explicit CAtomicFile(const std::string &targetName);
  ~CAtomicFile();

  CAtomicFile(const CAtomicFile &) = delete;
  CAtomicFile &operator=(const CAtomicFile &) = delete;

  // False once any step has failed; Failure then says why.
  bool IsGood() const { return failure.empty(); }
  const std::string &Failure() const { return failure; }

  // Appends bytes; does nothing after a failure.
  bool Write(const void *bytes, std::size_t count);
  // Completes the file and moves it to the target name. Without
  // replaceExisting an existing target is kept and the commit fails with
  // the reason "file exists".
  bool Commit(bool replaceExisting);

 private:
  void Fail(const std::string &what, int error);
  void Discard();

  std::string target;
  std::string temporary;
  std::string failure;
  std::FILE *file = nullptr;
};

// Temporary files are named ".kivo-HOST-PID-N.tmp" (hidden, in the target's
// folder): a run that was killed leaves them recognisable, and a later run
// on the same host can tell whether their writer still exists. The host
// and process id of such a name; false for any other name.
bool TemporaryFileOwner(const std::string &fileName, std::string &host, unsigned long &processId);
// This host as temporary names carry it.
std::string TemporaryFileHost();

// What the platform provides to the atomic file; errors are errno values.
namespace AtomicFileSystem {

// Opens a new file for binary writing, failing when the name exists.
std::FILE *CreateNew(const std::string &path, int &error);
// Moves from over to; without replace, fails with EEXIST when to exists.
bool Move(const std::string &from, const std::string &to, bool replace, int &error);
void Remove(const std::string &path);
// Tell this process's temporary names from those of other processes, here
// and on other hosts that share the folder.
unsigned long ProcessId();
std::string HostName();

}  // namespace AtomicFileSystem

}  // namespace kivo::detail
