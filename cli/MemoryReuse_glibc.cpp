#include <malloc.h>

#include "kivo/cli/MemoryReuse.h"

void KeepLargeBlocksForReuse() {
  // Blocks up to 256 MiB come from the heap instead of fresh mappings, and
  // freed memory stays with the process up to 1 GiB instead of being
  // returned to the system at once.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
