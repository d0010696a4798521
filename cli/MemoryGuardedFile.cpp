/*
 * Runs one input at a time through the binarizer while holding a share of the memory budget for
 * it. Process works out the need from the image header, refuses a file that could never fit, and
 * takes a new share only when the kept one does not cover it. The share outlives the call, so a
 * row of equally sized images takes it once; ReleaseKept, also run by the destructor, gives it
 * back.
 */
#include "kivo/cli/MemoryGuardedFile.h"

#include <new>

#include "kivo/cli/FileMemory.h"
#include "kivo/cli/Interruption.h"

namespace {

bool SameSize(const ImageSize &a, const ImageSize &b) {
  return a.width == b.width && a.height == b.height && a.channels == b.channels;
}

std::string OutOfMemoryFor(const ImageSize &size, bool known) {
  return known ? "out of memory for a " + DimensionsOf(size) + " image" : "out of memory";
}

}  // namespace

CMemoryGuardedFile::CMemoryGuardedFile(const BinarizeOptions &options, CFileBinarizer &binarizer, CMemoryBudget &budget,
                                       CBatchConsole &console)
    : options(options), binarizer(binarizer), budget(budget), console(console) {}

CMemoryGuardedFile::~CMemoryGuardedFile() { ReleaseKept(); }

FileResult CMemoryGuardedFile::Process(const std::string &input) {
  if (WasInterrupted()) return FileResult::eAbandoned;
  // A header that cannot be read leaves the reader to say what is wrong;
  // such a file gets no share, as it allocates nothing large.
  ImageSize size;
  const bool known = ReadImageSize(input, size);
  const std::uint64_t need = known ? MemoryForFile(size, options) : 0;
  if (need > budget.Total()) {
    return Fail(input, OutOfMemoryFor(size, known) + " (it needs " + ByteCountText(need) + ", the memory budget is " +
                           ByteCountText(budget.Total()) + "; --memory sets it)");
  }
  if (!SameSize(size, kept) || need > held) {
    // The old share goes back before the wait for a new one: workers that each held a share while
    // waiting could block one another for good.
    ReleaseKept();
    if (!budget.Take(need, WasInterrupted)) return FileResult::eAbandoned;
    held = need;
    kept = size;
  }
  try {
    return binarizer.Process(input);
  } catch (const std::bad_alloc &) {
    // Images and share both go back, so the next file starts with nothing held.
    ReleaseKept();
    return Fail(input, OutOfMemoryFor(size, known));
  }
}

void CMemoryGuardedFile::ReleaseKept() {
  binarizer.ReleaseImages();
  budget.Give(held);
  held = 0;
  kept = ImageSize();
}

FileResult CMemoryGuardedFile::Fail(const std::string &input, const std::string &reason) {
  console.Error(input, reason);
  return FileResult::eFailed;
}
