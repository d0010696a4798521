#pragma once
// A ceiling on the memory that array allocations (new[], which every image
// buffer uses) may take while a budget object lives: once the requests add
// up to more than the budget, the next one fails with std::bad_alloc, as it
// would in a process that has run out of memory. Freed memory is not given
// back to the budget. The test program replaces the global array new.

#include <cstddef>

class CAllocationBudget {
 public:
  explicit CAllocationBudget(std::size_t bytes);
  ~CAllocationBudget();
  CAllocationBudget(const CAllocationBudget &) = delete;
  CAllocationBudget &operator=(const CAllocationBudget &) = delete;

  int Refusals() const;
};
