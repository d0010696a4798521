#include "kivo/cli/FileMemory.h"

namespace {

constexpr std::uint64_t kRowsAndHeaders = std::uint64_t{1} << 20;

std::uint64_t Pixels(const ImageSize &size) {
  return static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
}

}  // namespace

std::uint64_t MemoryForFile(const ImageSize &size, const BinarizeOptions &options) {
  std::uint64_t planes = static_cast<std::uint64_t>(size.channels) + 2;
  // The closing's two planes of its own; the despeckling's list of a
  // component's pixels (4 bytes each), twice while the list grows.
  if (options.settings.closeSize >= 2) planes += 2;
  if (options.settings.despeckleArea >= 2) planes += 8;
  return Pixels(size) * planes + kRowsAndHeaders;
}
