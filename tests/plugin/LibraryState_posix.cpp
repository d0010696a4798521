/*
 * Both answers come from the running process itself: the dynamic linker's list of loaded objects
 * and the kernel's directory of the process's tasks.
 */
#include <dirent.h>
#include <link.h>

#include <cstring>

#include "tests/plugin/LibraryState.h"

namespace plugintest {

bool IsLibraryLoaded(const char *fileName) {
  struct Search {
    const char *fileName;
    bool found;
  } search{fileName, false};
  dl_iterate_phdr(
      [](dl_phdr_info *info, std::size_t, void *data) {
        auto *s = static_cast<Search *>(data);
        const char *slash = std::strrchr(info->dlpi_name, '/');
        // Objects are listed by path, so only the part after the last slash is compared, and it
        // must match exactly.
        if (std::strcmp(slash != nullptr ? slash + 1 : info->dlpi_name, s->fileName) == 0) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

int ThreadCount() {
  DIR *tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent *entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

}  // namespace plugintest
