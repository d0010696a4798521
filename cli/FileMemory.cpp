#include "kivo/cli/FileMemory.h"

#include "kivo/image/ReaderLimits.h"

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
  if (options.format == OutputFormat::ePpm) planes += 3;
  return Pixels(size) * planes + kRowsAndHeaders;
}

std::string RecordLimitProblem(const ImageSize &size, OutputFormat format) {
  using namespace ImageReaderLimits;
  if (size.width > kMaxDimension || size.height > kMaxDimension) return "image too large";
  const bool colourOutput = format == OutputFormat::ePpm;
  const std::uint64_t widest = static_cast<std::uint64_t>(colourOutput ? 3 : size.channels);
  if (Pixels(size) * widest <= static_cast<std::uint64_t>(kMaxBlockBytes)) return {};
  if (colourOutput && size.channels == 1 && Pixels(size) <= static_cast<std::uint64_t>(kMaxBlockBytes)) {
    return "a " + DimensionsOf(size) + " image is too large to write as PPM (its colour record would exceed 2 GiB)";
  }
  return "image too large";
}
