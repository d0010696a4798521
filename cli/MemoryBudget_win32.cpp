#include <windows.h>

#include <algorithm>
#include <limits>

#include "kivo/cli/MemoryBudget.h"

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// A thread's stack (reserved at 2 MiB by the toolchain's default, rounded
// up) and the per-thread share of the heap's bookkeeping.
constexpr std::uint64_t kAddressSpacePerJob = std::uint64_t{8} << 20;

// A job object's limits, as batch schedulers and services set them; the
// smaller of the process's and the whole job's, or none.
std::uint64_t JobLimit() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits, sizeof limits, nullptr)) {
    return kUnlimited;  // not in a job
  }
  const DWORD flags = limits.BasicLimitInformation.LimitFlags;
  std::uint64_t limit = kUnlimited;
  if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) limit = std::min<std::uint64_t>(limit, limits.ProcessMemoryLimit);
  if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) limit = std::min<std::uint64_t>(limit, limits.JobMemoryLimit);
  return limit;
}

}  // namespace

// The physical memory, the address space left to the process (what limits
// a 32-bit build: 2 to 4 GiB), and a job object's limit.
std::uint64_t DefaultMemoryBudget(int jobs) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return JobLimit();
  const std::uint64_t reserve = kAddressSpacePerJob * static_cast<std::uint64_t>(jobs);
  const std::uint64_t addressSpace = status.ullAvailVirtual > reserve ? status.ullAvailVirtual - reserve : 0;
  return std::min({static_cast<std::uint64_t>(status.ullTotalPhys), addressSpace, JobLimit()});
}
