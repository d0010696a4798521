#pragma once
// A ceiling on the memory that array allocations (new[], which every image
// buffer uses) may take while a budget object lives: once the requests add
// up to more than the budget, the next one fails with std::bad_alloc, as it
// would in a process that has run out of memory. Freed memory is not given
// back to the budget.

#include <cstddef>

#include "tests/support/ArrayAllocations.h"

class CAllocationBudget : public CArrayAllocationWatcher {
 public:
  explicit CAllocationBudget(std::size_t bytes) : remaining(bytes) {}

  int Refusals() const { return refusals; }

 private:
  bool Allow(std::size_t size) override;

  std::size_t remaining;
  int refusals = 0;
};
