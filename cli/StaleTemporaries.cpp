/*
 * Walks each folder and removes regular files whose names give this host and a process that is
 * gone, collecting the paths removed.
 */
#include "kivo/cli/StaleTemporaries.h"

#include <filesystem>

#include "kivo/image/detail/AtomicFile.h"

using namespace kivo::detail;

std::vector<std::string> RemoveStaleTemporaries(const std::set<std::string> &folders) {
  const std::string thisHost = TemporaryFileHost();
  std::vector<std::string> removed;
  for (const std::string &folder : folders) {
    std::error_code error;
    // An empty folder name means the current one. An error ends the walk of this folder only.
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
      std::string host;
      unsigned long processId = 0;
      const std::string name = entry->path().filename().string();
      if (!TemporaryFileOwner(name, host, processId) || host != thisHost || ProcessExists(processId)) continue;
      // Kept apart from error, so that a file that cannot be removed does not end the walk.
      std::error_code ignored;
      if (entry->is_regular_file(ignored) && std::filesystem::remove(entry->path(), ignored)) {
        removed.push_back(entry->path().string());
      }
    }
  }
  return removed;
}
