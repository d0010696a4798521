#include "tests/app/AllocationBudget.h"

#include <cstdlib>
#include <new>

namespace {

// One budget at a time; the tests run on one thread.
bool armed = false;
std::size_t remaining = 0;
int refusals = 0;

}  // namespace

CAllocationBudget::CAllocationBudget(std::size_t bytes) {
  remaining = bytes;
  refusals = 0;
  armed = true;
}

CAllocationBudget::~CAllocationBudget() { armed = false; }

int CAllocationBudget::Refusals() const { return refusals; }

// On malloc and free, so that the sanitizer still checks the buffers.
void *operator new[](std::size_t size) {
  if (armed) {
    if (size > remaining) {
      ++refusals;
      throw std::bad_alloc();
    }
    remaining -= size;
  }
  if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }
