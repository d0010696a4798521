#pragma once
// The test program's array new (new[], which every image buffer uses), with
// one watcher at a time that sees each request before it is served and may
// refuse it: a refused request fails with std::bad_alloc, as it would in a
// process that has run out of memory. Linking this part replaces the
// program's global array new and delete.

#include <cstddef>

class CArrayAllocationWatcher {
 public:
  // Watches from construction to destruction; one watcher at a time, the
  // tests run on one thread.
  CArrayAllocationWatcher();
  virtual ~CArrayAllocationWatcher();
  CArrayAllocationWatcher(const CArrayAllocationWatcher &) = delete;
  CArrayAllocationWatcher &operator=(const CArrayAllocationWatcher &) = delete;

  // Called for each request of size bytes; false refuses it.
  virtual bool Allow(std::size_t size) = 0;
};
