#include <cstddef>
#include <cstdint>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

namespace {

bool PluginTook(const CRasterImage &input, CRasterImage &output, unsigned char threshold) {
  const auto entry = PluginEntryAt<OptimizedThresholdBinarizeEntry>(ePluginThresholdBinarize);
  return entry != nullptr && entry(&input, &output, threshold) != 0;
}

}  // namespace

void ImageProcessor::ThresholdBinarize(const CRasterImage &input, CRasterImage &output, unsigned char threshold) {
  if (PluginTook(input, output, threshold)) return;
  if (!GreyImagesMatch(input, output, "ImageProcessor::ThresholdBinarize")) return;
  // The checks have shown that the count fits the data model's 31 bits.
  const std::size_t count = static_cast<std::size_t>(input.width) * static_cast<std::size_t>(input.height);
  // One flat pass: grey rows follow each other without gaps. Each byte is read
  // before the byte at the same index is written, so in place needs no copy.
  const std::uint8_t *in = input.pixels;
  std::uint8_t *out = output.pixels;
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i] >= threshold ? 255 : 0;
}
