#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kivo/plugin/Bands.h"
#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/plugin/Threading.h"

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

// Each thread gets at least this many pixels (see ThresholdEntry.cpp).
constexpr std::int64_t kPixelsPerThread = 16 * 1024;

// The rows of one call, split into bands. In place, each band overwrites
// its own input rows, which its neighbours read too: the first and the last
// input row of every band are copied aside before any band runs, and a band
// reads its neighbours' rows from there. Inside a band, rows y-1 and y are
// copied aside before row y is overwritten; row y+1 is still untouched then.
class MorphologyRows {
 public:
  MorphologyRows(Operation operation, const CRasterImage &input, CRasterImage &output, int bands)
      : operation_(operation),
        input_(input),
        output_(output),
        kernels_(ActiveKernels()),
        bands_(bands),
        width_(input.width),
        height_(input.height),
        inPlace_(input.pixels == output.pixels) {}

  // The row buffers: a zero row, two edge rows per band in place, and per
  // band two row copies and the kernel's scratch. False, with nothing
  // written, when they cannot be allocated.
  bool Allocate() {
    const std::uint64_t row = static_cast<std::uint64_t>(width_);
    const std::uint64_t perBand = 2 * row + row + kMorphologyScratchExtra;
    const std::uint64_t bytes = row + (inPlace_ ? 2 * row * bands_ : 0) + perBand * bands_;
    // Rows of a very wide image may not fit the address space of a 32-bit
    // process; the size must not wrap around into a small buffer.
    if (bytes > SIZE_MAX) return false;
    buffer_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
    if (buffer_ == nullptr) return false;
    std::memset(buffer_.get(), 0, width_);
    if (inPlace_)
      for (int k = 0; k < bands_; ++k) {
        const RowRange rows = BandRows(height_, bands_, k);
        std::memcpy(FirstRowCopy(k), InputRow(rows.first), width_);
        std::memcpy(LastRowCopy(k), InputRow(rows.end - 1), width_);
      }
    return true;
  }

  void RunBand(int k) {
    const RowRange rows = BandRows(height_, bands_, k);
    std::uint8_t *previousCopy = BandBuffer(k);
    std::uint8_t *currentCopy = previousCopy + width_;
    std::uint8_t *scratch = currentCopy + width_;
    for (int y = rows.first; y < rows.end; ++y) {
      const std::uint8_t *above = nullptr, *below = nullptr;
      const std::uint8_t *row = InputRow(y);
      if (y > 0) above = !inPlace_ ? InputRow(y - 1) : y == rows.first ? LastRowCopy(k - 1) : previousCopy;
      if (y + 1 < height_) below = !inPlace_ || y + 1 < rows.end ? InputRow(y + 1) : FirstRowCopy(k + 1);
      if (inPlace_) row = static_cast<const std::uint8_t *>(std::memcpy(currentCopy, row, width_));
      std::uint8_t *out = output_.pixels + static_cast<std::ptrdiff_t>(y) * width_;
      if (operation_ == Operation::eErosion)
        ErodeOutputRow(kernels_, above, row, below, out, width_, scratch);
      else
        DilateOutputRow(kernels_, above, row, below, out, width_, y, height_, ZeroRow(), scratch);
      std::swap(previousCopy, currentCopy);
    }
  }

 private:
  const std::uint8_t *InputRow(int y) const { return input_.pixels + static_cast<std::ptrdiff_t>(y) * width_; }
  std::uint8_t *ZeroRow() const { return buffer_.get(); }
  std::uint8_t *FirstRowCopy(int k) const {
    return buffer_.get() + width_ + static_cast<std::ptrdiff_t>(2 * k) * width_;
  }
  std::uint8_t *LastRowCopy(int k) const { return FirstRowCopy(k) + width_; }
  std::uint8_t *BandBuffer(int k) const {
    const std::ptrdiff_t edges = inPlace_ ? static_cast<std::ptrdiff_t>(2) * bands_ * width_ : 0;
    return buffer_.get() + width_ + edges + static_cast<std::ptrdiff_t>(k) * (3 * width_ + kMorphologyScratchExtra);
  }

  Operation operation_;
  const CRasterImage &input_;
  CRasterImage &output_;
  const KernelSet &kernels_;
  int bands_, width_, height_;
  bool inPlace_;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

// Writes every output row from the three input rows around it, in bands
// over the threads that pay for the image. Returns false, having written
// nothing, when the row buffers cannot be allocated.
bool RunWholeImage(Operation operation, const CRasterImage &input, CRasterImage &output) {
  const int threads = ThreadsFor(std::int64_t{input.width} * input.height, kPixelsPerThread);
  const int bands = BandCountFor(input.height, threads);
  MorphologyRows rows(operation, input, output, bands);
  if (!rows.Allocate()) return false;
  auto band = [&](int k) { rows.RunBand(k); };
  ForEachBand(bands, threads, band);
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
