#pragma once
// The memory that the jobs of a run share. A job reserves what its next
// file needs before it opens the file and waits while the rest of the
// budget is too small, so that a folder of huge scans runs fewer files at a
// time instead of running out of memory. Waiting jobs are served in the
// order they asked, so a large file is not passed over forever by small ones.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class CMemoryBudget {
 public:
  explicit CMemoryBudget(std::uint64_t total);

  std::uint64_t Total() const { return total; }

  // Waits until bytes are free and takes them; false without taking them
  // when stop() turns true while waiting (checked a few times a second).
  // bytes must be at most Total().
  bool Take(std::uint64_t bytes, const std::function<bool()> &stop);
  void Give(std::uint64_t bytes);

 private:
  std::mutex lock;
  std::condition_variable changed;
  const std::uint64_t total;
  std::uint64_t free;
  std::uint64_t nextTicket = 0;
  std::uint64_t serving = 0;
};

// What the process may use: the smallest of the physical memory, a memory
// limit of its control group, and what RLIMIT_AS and RLIMIT_DATA leave
// beyond what the process already maps and what jobs threads will map for
// their stacks and allocator arenas.
std::uint64_t DefaultMemoryBudget(int jobs);

// "2.5 GiB", "800 MiB".
std::string ByteCountText(std::uint64_t bytes);
