/*
 * Tallies array request sizes; a count of zero marks the first.
 */
#include "tests/image/AllocationRecorder.h"

bool CArrayAllocationRecorder::Allow(std::size_t size) {
  if (count == 0) firstSize = size;
  if (size > largestSize) largestSize = size;
  totalSize += size;
  ++count;
  return true;
}
