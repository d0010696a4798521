#pragma once
// The checks an entry makes before it takes a call: it takes only images that
// the toolkit's own code would process without a message, and only buffers
// whose sharing it reproduces exactly.

#include "kivo/image/RasterImage.h"

namespace KivoPlugin {

// Pixels present, width and height positive, bytesPerPixel matching the
// type, and a byte count that fits the toolkit's 32-bit sizes.
bool IsWellFormed(const CRasterImage *image);

// Both well formed, of equal width, height and type, and that type eGray8:
// the images the grey operations process without a message.
bool AreMatchingGreyImages(const CRasterImage *input, const CRasterImage *output);

enum class BufferSharing {
  eSeparate,        // the two byte ranges do not meet
  eSameStart,       // both buffers start at the same byte
  ePartialOverlap,  // they meet but start at different bytes
};

BufferSharing SharingOf(const CRasterImage &input, const CRasterImage &output);

}  // namespace KivoPlugin
