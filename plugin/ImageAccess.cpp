/*
 * Judges images by their fields and buffer addresses alone, without reading a pixel. SharingOf
 * does not check its arguments, so IsWellFormed has to accept both images first.
 */
#include "kivo/plugin/ImageAccess.h"

#include <cstdint>

namespace KivoPlugin {

namespace {

std::int64_t ByteCount(const CRasterImage &image) {
  // The 64-bit first factor widens the whole product: 3 * 40000 * 40000 = 4800000000 would
  // overflow a 32-bit int.
  return std::int64_t{image.bytesPerPixel} * image.width * image.height;
}

}  // namespace

bool IsWellFormed(const CRasterImage *image) {
  if (image == nullptr || image->pixels == nullptr || image->width <= 0 || image->height <= 0) return false;
  const int bytesPerPixel = BytesPerPixelOf(image->type);
  return bytesPerPixel != 0 && image->bytesPerPixel == bytesPerPixel && ByteCount(*image) <= INT32_MAX - 1;
}

bool AreMatchingGreyImages(const CRasterImage *input, const CRasterImage *output) {
  return IsWellFormed(input) && IsWellFormed(output) && input->width == output->width &&
         input->height == output->height && input->type == eGray8 && output->type == eGray8;
}

BufferSharing SharingOf(const CRasterImage &input, const CRasterImage &output) {
  const auto inputStart = reinterpret_cast<std::uintptr_t>(input.pixels);
  const auto outputStart = reinterpret_cast<std::uintptr_t>(output.pixels);
  if (inputStart == outputStart) return BufferSharing::eSameStart;
  // The ranges are half-open: with 100 input bytes at 1000, an output at 1099 meets them and one
  // at 1100 does not.
  const bool meet = inputStart < outputStart + static_cast<std::uintptr_t>(ByteCount(output)) &&
                    outputStart < inputStart + static_cast<std::uintptr_t>(ByteCount(input));
  return meet ? BufferSharing::ePartialOverlap : BufferSharing::eSeparate;
}

}  // namespace KivoPlugin
