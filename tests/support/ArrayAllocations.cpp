#include "tests/support/ArrayAllocations.h"

#include <cstdlib>
#include <new>

namespace {

CArrayAllocationWatcher *watcher = nullptr;

}  // namespace

CArrayAllocationWatcher::CArrayAllocationWatcher() { watcher = this; }

CArrayAllocationWatcher::~CArrayAllocationWatcher() { watcher = nullptr; }

// On malloc and free, so that the sanitizer still checks every access to the
// buffers.
void *operator new[](std::size_t size) {
  if (watcher != nullptr && !watcher->Allow(size)) throw std::bad_alloc();
  if (void *memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete[](void *memory) noexcept { std::free(memory); }
void operator delete[](void *memory, std::size_t) noexcept { std::free(memory); }
