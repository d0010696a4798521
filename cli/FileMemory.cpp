#include "kivo/cli/FileMemory.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "kivo/cli/StreamedFile.h"
#include "kivo/processing/BinarizeStream.h"

namespace {

constexpr std::uint64_t kRowsAndHeaders = std::uint64_t{1} << 20;

std::uint64_t Pixels(const ImageSize &size) {
  return static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
}

}  // namespace

std::uint64_t StreamedRowsMemory(std::int64_t width, std::int64_t height, const BinarizeSettings &settings) {
  std::uint64_t rows = static_cast<std::uint64_t>(width) * 16 * 8;
  // A local threshold's window of grey rows and, for Bernsen's queues and
  // Gaussian-C's filtered rows, eight bytes more a pixel of the window.
  if (const std::optional<LocalThresholdParameters> &local = settings.local) {
    const bool wide = local->method == LocalMethod::eBernsen || local->method == LocalMethod::eGaussian;
    rows += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(local->window + 2) * (wide ? 9 : 1);
  }
  rows += ImageProcessor::DespeckleMemory(static_cast<int>(width), static_cast<int>(height), settings.despeckleArea);
  return rows + kRowsAndHeaders;
}

std::uint64_t PictureMemory(std::int64_t width, std::int64_t height, const BinarizeOptions &options) {
  const std::uint64_t rows = StreamedRowsMemory(width, height, options.settings);
  return options.fileMemory > rows ? options.fileMemory - rows : 0;
}

std::uint64_t MemoryForFile(const ImageSize &size, const BinarizeOptions &options) {
  // A streamed file holds rows, and the rest of its file memory at most for
  // a picture decoded whole or a grey image kept for an automatic level.
  if (CanStream(options.settings, size.height)) {
    const std::uint64_t whole = Pixels(size) * (static_cast<std::uint64_t>(size.channels) + 1);
    return StreamedRowsMemory(size.width, size.height, options.settings) +
           std::min(whole, PictureMemory(size.width, size.height, options));
  }
  std::uint64_t planes = static_cast<std::uint64_t>(size.channels) + 2;
  // The closing's two planes of its own; the despeckling's list of a
  // component's pixels (4 bytes each), twice while the list grows.
  if (options.settings.closeSize >= 2) planes += 2;
  if (options.settings.despeckleArea >= 2) planes += 8;
  return Pixels(size) * planes + kRowsAndHeaders;
}

std::uint64_t FileMemoryOf(std::uint64_t budget, std::size_t jobs) {
  const std::uint64_t share = budget / std::max<std::size_t>(jobs, 1);
  return std::min<std::uint64_t>(share, std::numeric_limits<std::int64_t>::max());
}
