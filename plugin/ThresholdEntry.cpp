#include "kivo/plugin/ImageAccess.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"

using namespace KivoPlugin;

// Takes every pair of matching grey images, in place or apart. Declines what
// the toolkit rejects with a message, empty images, buffers that overlap
// without being the same, and a threshold outside 0..255 (the toolkit only
// ever passes a byte).
extern "C" int KIVO_CDECL Optimized_ThresholdBinarize(const CRasterImage *input, CRasterImage *output, int threshold) {
  if (!AreMatchingGreyImages(input, output) || threshold < 0 || threshold > 255) return 0;
  if (SharingOf(*input, *output) == BufferSharing::ePartialOverlap) return 0;
  ActiveKernels().threshold(input->pixels, output->pixels, input->width * input->height,
                            static_cast<std::uint8_t>(threshold));
  return 1;
}
