#include "kivo/plugin/Bands.h"
#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/plugin/Threading.h"
#include "kivo/processing/detail/RegionClamp.h"

using namespace KivoPlugin;

namespace {

// Each thread gets at least this many pixels (see ThresholdEntry.cpp).
constexpr std::int64_t kPixelsPerThread = 16 * 1024;

// Converts count pixels from pixel index first on, with the grey formula
// that approximateGray picks.
void ConvertRun(const CRasterImage &input, CRasterImage &output, bool quarterWeights, int first, int count) {
  const KernelSet &kernels = ActiveKernels();
  const std::uint8_t *in = input.pixels;
  std::uint8_t *grey = output.pixels + first;
  if (input.type == eRGB24Interleaved) {
    const auto kernel = quarterWeights ? kernels.quarterGreyFromInterleaved : kernels.weightedGreyFromInterleaved;
    kernel(in + 3 * static_cast<std::ptrdiff_t>(first), grey, count);
  } else {
    const std::ptrdiff_t plane = static_cast<std::ptrdiff_t>(input.width) * input.height;
    const auto kernel = quarterWeights ? kernels.quarterGreyFromPlanar : kernels.weightedGreyFromPlanar;
    kernel(in + first, in + plane + first, in + 2 * plane + first, grey, count);
  }
}

}  // namespace

// Takes colour to grey, interleaved or planar, with either formula, for the
// whole image or a region. Declines what the toolkit rejects with a message,
// the other pairs of types (the toolkit's own copies and channel moves), and
// buffers that overlap without starting at the same byte. When the grey
// output starts at the colour input's first byte, every pixel is read before
// any byte in front of it is written, as in the toolkit's own loop.
extern "C" int KIVO_CDECL Optimized_ConvertImage(const CRasterImage *input, CRasterImage *output, int approximateGray,
                                                 const RegionOfInterest *region) {
  if (!IsWellFormed(input) || !IsWellFormed(output)) return 0;
  if (input->width != output->width || input->height != output->height) return 0;
  if (output->type != eGray8 || input->type == eGray8) return 0;
  if (SharingOf(*input, *output) == BufferSharing::ePartialOverlap) return 0;
  const bool quarterWeights = (approximateGray & 0xFF) != 0;  // the low byte carries the bool
  ClampedRegion r{0, 0, input->width - 1, input->height - 1, false};
  if (region != nullptr) r = ClampRegion(*region, input->width, input->height);
  if (r.empty) return 1;  // the toolkit converts nothing either
  // A grey output over the colour buffer overwrites colour bytes that
  // earlier pixels, of other bands, still have to read: one thread then.
  const bool overColour = SharingOf(*input, *output) == BufferSharing::eSameStart;
  const int rows = r.maxY - r.minY + 1;
  const int threads = overColour ? 1 : ThreadsFor(std::int64_t{r.Width()} * rows, kPixelsPerThread);
  const int bands = BandCountFor(rows, threads);
  const bool wholeRows = r.Width() == input->width;
  auto band = [&](int k) {
    const RowRange range = BandRows(rows, bands, k);
    if (wholeRows) {
      ConvertRun(*input, *output, quarterWeights, (r.minY + range.first) * input->width,
                 (range.end - range.first) * input->width);
      return;
    }
    for (int y = r.minY + range.first; y < r.minY + range.end; ++y)
      ConvertRun(*input, *output, quarterWeights, y * input->width + r.minX, r.Width());
  };
  ForEachBand(bands, threads, band);
  return 1;
}
