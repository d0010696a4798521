#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "kivo/cli/MemoryBudget.h"

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// A thread's stack (8 MiB by default) and the heap of 64 MiB that the C
// library may reserve for a thread's allocations count against RLIMIT_AS.
constexpr std::uint64_t kAddressSpacePerJob = std::uint64_t{72} << 20;

std::uint64_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kUnlimited;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// memory.max of the control group (cgroup v2), as batch schedulers and
// containers set it; "max" or no such file: no limit.
std::uint64_t GroupLimit() {
  std::ifstream file("/sys/fs/cgroup/memory.max");
  std::uint64_t limit = 0;
  return file >> limit ? limit : kUnlimited;
}

// The address space the process maps now (Linux: the first field of
// /proc/self/statm, in pages); 0 where it cannot be told.
std::uint64_t MappedNow() {
  std::ifstream file("/proc/self/statm");
  std::uint64_t pages = 0;
  const long pageSize = sysconf(_SC_PAGESIZE);
  return file >> pages && pageSize > 0 ? pages * static_cast<std::uint64_t>(pageSize) : 0;
}

std::uint64_t LeftUnder(int resource, std::uint64_t used) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  const std::uint64_t soft = limit.rlim_cur;
  return soft > used ? soft - used : 0;
}

}  // namespace

std::uint64_t DefaultMemoryBudget(int jobs) {
  const std::uint64_t used = MappedNow() + kAddressSpacePerJob * static_cast<std::uint64_t>(jobs);
  return std::min({PhysicalMemory(), GroupLimit(), LeftUnder(RLIMIT_AS, used), LeftUnder(RLIMIT_DATA, used)});
}
