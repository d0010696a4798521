#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"

using namespace KivoPlugin;

namespace {

enum class Operation { eErosion, eDilation };

// Erosion decides the pixels of rows 1..height-2; rows 0 and height-1 stay
// cleared.
void ErodeOutputRow(const KernelSet &kernels, const std::uint8_t *above, const std::uint8_t *row,
                    const std::uint8_t *below, std::uint8_t *out, int width, std::uint8_t *scratch) {
  if (width < 3 || above == nullptr || below == nullptr)
    std::memset(out, 0, width);
  else
    kernels.erodeRow(above, row, below, out, width, scratch);
}

// Dilation spreads only rows 1..height-2; the others count as zero rows.
void DilateOutputRow(const KernelSet &kernels, const std::uint8_t *above, const std::uint8_t *row,
                     const std::uint8_t *below, std::uint8_t *out, int width, int y, int height,
                     const std::uint8_t *zeroRow, std::uint8_t *scratch) {
  auto source = [&](const std::uint8_t *rowOf, int rowY) { return rowY >= 1 && rowY <= height - 2 ? rowOf : zeroRow; };
  above = source(above, y - 1);
  row = source(row, y);
  below = source(below, y + 1);
  if (width < 3 || (above == zeroRow && row == zeroRow && below == zeroRow))
    std::memset(out, 0, width);
  else
    kernels.dilateRow(above, row, below, out, width, scratch);
}

// Writes every output row from the three input rows around it. When the
// output is the input, rows y-1 and y are copied aside before row y is
// overwritten; row y+1 is still untouched then. Returns false, having
// written nothing, when the row buffers cannot be allocated.
bool RunWholeImage(Operation operation, const CRasterImage &input, CRasterImage &output) {
  const int width = input.width, height = input.height;
  const std::size_t rowBytes = static_cast<std::size_t>(width);
  // Four rows of a very wide image do not fit the address space of a 32-bit
  // process; the size must not wrap around into a small buffer.
  const std::uint64_t bufferBytes = 4 * std::uint64_t{rowBytes} + kMorphologyScratchExtra;
  if (bufferBytes > SIZE_MAX) return false;
  std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bufferBytes)]);
  if (rows == nullptr) return false;
  std::uint8_t *zeroRow = rows.get();
  std::uint8_t *previousCopy = zeroRow + rowBytes;
  std::uint8_t *currentCopy = previousCopy + rowBytes;
  std::uint8_t *scratch = currentCopy + rowBytes;
  std::memset(zeroRow, 0, rowBytes);

  const KernelSet &kernels = ActiveKernels();
  const bool inPlace = input.pixels == output.pixels;
  auto inputRow = [&](int y) { return input.pixels + static_cast<std::ptrdiff_t>(y) * width; };
  for (int y = 0; y < height; ++y) {
    const std::uint8_t *above = y == 0 ? nullptr : inPlace ? previousCopy : inputRow(y - 1);
    const std::uint8_t *row = inputRow(y);
    if (inPlace) row = static_cast<const std::uint8_t *>(std::memcpy(currentCopy, row, width));
    const std::uint8_t *below = y + 1 == height ? nullptr : inputRow(y + 1);
    std::uint8_t *out = output.pixels + static_cast<std::ptrdiff_t>(y) * width;
    if (operation == Operation::eErosion)
      ErodeOutputRow(kernels, above, row, below, out, width, scratch);
    else
      DilateOutputRow(kernels, above, row, below, out, width, y, height, zeroRow, scratch);
    std::swap(previousCopy, currentCopy);
  }
  return true;
}

// Takes matching grey images without a region, in place or apart. Declines
// regions, what the toolkit rejects with a message, and buffers that overlap
// without being the same.
int Run(Operation operation, const CRasterImage *input, CRasterImage *output, const RegionOfInterest *region) {
  if (region != nullptr || !AreMatchingGreyImages(input, output)) return 0;
  if (SharingOf(*input, *output) == BufferSharing::ePartialOverlap) return 0;
  return RunWholeImage(operation, *input, *output) ? 1 : 0;
}

}  // namespace

extern "C" int KIVO_CDECL Optimized_Erode3x3(const CRasterImage *input, CRasterImage *output,
                                             const RegionOfInterest *region) {
  return Run(Operation::eErosion, input, output, region);
}

extern "C" int KIVO_CDECL Optimized_Dilate3x3(const CRasterImage *input, CRasterImage *output,
                                              const RegionOfInterest *region) {
  return Run(Operation::eDilation, input, output, region);
}
