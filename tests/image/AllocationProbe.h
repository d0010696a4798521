#pragma once
// Watches the array allocations (new[]) made while a probe is alive. Image
// buffers are the only arrays the toolkit allocates, so a probe shows exactly
// how many bytes a constructor or a reader asked for, or that it asked for
// none. The test program replaces the global array new to make this work.

#include <cstddef>

class CArrayAllocationProbe {
 public:
  CArrayAllocationProbe();
  ~CArrayAllocationProbe();
  CArrayAllocationProbe(const CArrayAllocationProbe &) = delete;
  CArrayAllocationProbe &operator=(const CArrayAllocationProbe &) = delete;

  int Count() const;
  std::size_t FirstSize() const;  // 0 when nothing was allocated
  std::size_t LargestSize() const;
  std::size_t TotalSize() const;  // all requests added up
};
