/*
 * Tests before subtracting, so the unsigned remainder cannot wrap; an exact fit passes.
 */
#include "tests/app/AllocationBudget.h"

bool CAllocationBudget::Allow(std::size_t size) {
  if (size > remaining) {
    ++refusals;
    return false;
  }
  remaining -= size;
  return true;
}
