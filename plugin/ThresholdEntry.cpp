#include "kivo/plugin/Bands.h"
#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/plugin/Threading.h"

using namespace KivoPlugin;

namespace {

// Each thread gets at least this many pixels, as in the other entries, so
// that in the demo's pipeline every call splits the image into the same
// bands and each helper finds its rows in its own cache, where the call
// before left them: on one thread between threaded calls, the threshold
// would pull every row from the other cores, and the next call pull them
// back.
constexpr std::int64_t kPixelsPerThread = 16 * 1024;

}  // namespace

// Takes every pair of matching grey images, in place or apart. Declines what
// the toolkit rejects with a message, empty images, buffers that overlap
// without being the same, and a threshold outside 0..255 (the toolkit only
// ever passes a byte). Each band reads and writes only its own pixels, so
// in place is no different.
extern "C" int KIVO_CDECL Optimized_ThresholdBinarize(const CRasterImage *input, CRasterImage *output, int threshold) {
  if (!AreMatchingGreyImages(input, output) || threshold < 0 || threshold > 255) return 0;
  if (SharingOf(*input, *output) == BufferSharing::ePartialOverlap) return 0;
  const ThresholdKernel kernel = ActiveKernels().threshold;
  const int width = input->width, height = input->height;
  const int threads = ThreadsFor(std::int64_t{width} * height, kPixelsPerThread);
  const int bands = BandCountFor(height, threads);
  auto band = [&](int k) {
    const RowRange rows = BandRows(height, bands, k);
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(rows.first) * width;
    kernel(input->pixels + first, output->pixels + first, (rows.end - rows.first) * width,
           static_cast<std::uint8_t>(threshold));
  };
  ForEachBand(bands, threads, band);
  return 1;
}
