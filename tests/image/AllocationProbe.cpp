#include "tests/image/AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

// One probe at a time; the tests run on one thread.
bool armed = false;
int count = 0;
std::size_t firstSize = 0;
std::size_t largestSize = 0;
std::size_t totalSize = 0;

}  // namespace

CArrayAllocationProbe::CArrayAllocationProbe() {
  count = 0;
  firstSize = 0;
  largestSize = 0;
  totalSize = 0;
  armed = true;
}

CArrayAllocationProbe::~CArrayAllocationProbe() { armed = false; }

int CArrayAllocationProbe::Count() const { return count; }
std::size_t CArrayAllocationProbe::FirstSize() const { return firstSize; }
std::size_t CArrayAllocationProbe::LargestSize() const { return largestSize; }
std::size_t CArrayAllocationProbe::TotalSize() const { return totalSize; }

// Array new and delete of the whole test program, on malloc and free so that
// the sanitizer still checks every access to the buffers.
void *operator new[](std::size_t size) {
  if (armed) {
    if (count == 0) firstSize = size;
    if (size > largestSize) largestSize = size;
    totalSize += size;
    ++count;
  }
  if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }
