/*
 * Passes rows from a decoder thread to the caller through two blocks used in turn. A block's full
 * flag says who owns it: the decoder fills it while clear, ReadRow empties it while set, and each
 * side wakes the other after changing it. The flag changes under the lock, but decoding itself
 * runs outside it.
 */
#include "kivo/cli/ReadAhead.h"

#include <algorithm>
#include <cstring>

namespace {

// About a megabyte a block: enough to hide the hand-over, little memory.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr int kMostBlockRows = 64;

}  // namespace

CReadAhead::CReadAhead(std::unique_ptr<CRowSource> source)
    : source(std::move(source)),
      rowBytes(static_cast<std::size_t>(this->source->Layout().width) *
               (this->source->Layout().type == eGray8 ? 1 : 3)),
      blockRows(static_cast<int>(std::clamp<std::size_t>(kBlockBytes / rowBytes, 1, kMostBlockRows))) {
  layout = this->source->Layout();
  for (Block &block : blocks) block.rows.resize(rowBytes * static_cast<std::size_t>(blockRows));
  // Started last, because Decode uses the layout and the sized blocks at once.
  decoder = std::thread([this] { Decode(); });
}

CReadAhead::~CReadAhead() {
  {
    std::lock_guard<std::mutex> guard(lock);
    // Set under the lock, so the decoder cannot miss it between testing its condition and going to
    // sleep.
    stopping = true;
  }
  changed.notify_all();
  decoder.join();
}

// Fills the two blocks in turn, each once the consumer has emptied it.
void CReadAhead::Decode() {
  int rowsLeft = layout.height;
  for (int b = 0; rowsLeft > 0; b = 1 - b) {
    Block &block = blocks[b];
    {
      std::unique_lock<std::mutex> guard(lock);
      changed.wait(guard, [&] { return stopping || !block.full; });
      if (stopping) return;
    }
    const int rows = std::min(blockRows, rowsLeft);
    int count = 0;
    bool failed = false;
    for (; count < rows && !failed; ++count)
      failed = !source->ReadRow(block.rows.data() + rowBytes * static_cast<std::size_t>(count));
    // The loop also counted the row that failed: a failure on the third row leaves 3, corrected to
    // 2 good rows.
    if (failed) --count;
    rowsLeft -= count;
    {
      std::lock_guard<std::mutex> guard(lock);
      block.count = count;
      block.failed = failed;
      block.full = true;
    }
    changed.notify_all();
    if (failed) return;
  }
}

bool CReadAhead::ReadRow(unsigned char *row) {
  if (!failure.empty()) return false;
  if (delivered == layout.height) {
    failure = "no row after the last";
    return false;
  }
  std::unique_lock<std::mutex> guard(lock);
  Block &block = blocks[current];
  changed.wait(guard, [&] { return block.full; });
  if (next == block.count) {  // only a failed block ends early
    // The decoder returns after handing over a failed block, so it no longer uses source here.
    failure = source->Failure();
    return false;
  }
  std::memcpy(row, block.rows.data() + rowBytes * static_cast<std::size_t>(next), rowBytes);
  ++delivered;
  // A failed block stays full and current, so the call after its last good row reaches the failure
  // above.
  if (++next == block.count && !block.failed) {
    block.full = false;
    current = 1 - current;
    next = 0;
    guard.unlock();
    changed.notify_all();
  }
  return true;
}
