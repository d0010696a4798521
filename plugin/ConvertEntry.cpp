#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/processing/RegionClamp.h"

using namespace KivoPlugin;

namespace {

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
  if (region == nullptr) {
    ConvertRun(*input, *output, quarterWeights, 0, input->width * input->height);
    return 1;
  }
  const ClampedRegion r = ClampRegion(*region, input->width, input->height);
  if (r.empty) return 1;  // the toolkit converts nothing either
  for (int y = r.minY; y <= r.maxY; ++y)
    ConvertRun(*input, *output, quarterWeights, y * input->width + r.minX, r.Width());
  return 1;
}
