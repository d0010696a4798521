#include <sched.h>
#include <unistd.h>

#include "kivo/plugin/Threading.h"

namespace KivoPlugin {

// The processors of this process's affinity mask, which a container or a
// `taskset` may have narrowed below the machine's count.
int UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count >= 1) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? static_cast<int>(online) : 1;
}

}  // namespace KivoPlugin
