#pragma once
// Watches the array allocations (new[]) made while a recorder is alive. Image
// buffers are the only arrays the toolkit allocates, so a recorder shows exactly
// how many bytes a constructor or a reader asked for, or that it asked for
// none.

#include <cstddef>

#include "tests/support/ArrayAllocations.h"

class CArrayAllocationRecorder : public CArrayAllocationWatcher {
 public:
  int Count() const { return count; }
  std::size_t FirstSize() const { return firstSize; }  // 0 when nothing was allocated
  std::size_t LargestSize() const { return largestSize; }
  std::size_t TotalSize() const { return totalSize; }  // all requests added up

 private:
  bool Allow(std::size_t size) override;

  int count = 0;
  std::size_t firstSize = 0;
  std::size_t largestSize = 0;
  std::size_t totalSize = 0;
};
