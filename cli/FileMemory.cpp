#include "kivo/cli/FileMemory.h"

#include <algorithm>

#include "kivo/cli/StreamedFile.h"

namespace {

constexpr std::uint64_t kRowsAndHeaders = std::uint64_t{1} << 20;

std::uint64_t Pixels(const ImageSize &size) {
  return static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
}

}  // namespace

std::uint64_t MemoryForFile(const ImageSize &size, const BinarizeOptions &options) {
  // A streamed file holds rows, and at most its memory budget for a picture
  // decoded whole or a grey image kept for Otsu's level.
  if (CanStream(options.settings)) {
    const std::uint64_t rows = static_cast<std::uint64_t>(size.width) * 16 * 8;
    const std::uint64_t whole = Pixels(size) * (static_cast<std::uint64_t>(size.channels) + 1);
    const std::uint64_t budget = static_cast<std::uint64_t>(options.memoryBudgetMegabytes) << 20;
    return std::min(whole, budget + rows) + kRowsAndHeaders;
  }
  std::uint64_t planes = static_cast<std::uint64_t>(size.channels) + 2;
  // The closing's two planes of its own; the despeckling's list of a
  // component's pixels (4 bytes each), twice while the list grows.
  if (options.settings.closeSize >= 2) planes += 2;
  if (options.settings.despeckleArea >= 2) planes += 8;
  return Pixels(size) * planes + kRowsAndHeaders;
}
