#pragma once
// Pixels of the image window's display buffer, a cairo image surface in the
// 24-bit RGB format: four bytes per pixel holding blue, green, red and an
// unused byte in that order in memory (a native-endian 0x00RRGGBB word), rows
// top-down, each row stride bytes long.

#include <cstddef>
#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// Converts image into pixels (image.height rows of stride bytes). Grey pixels
// g become (g, g, g); every other type is read as interleaved red, green,
// blue triples, the planar type included, as the Win32 window system reads
// it. Does nothing for an image without pixels or with a size that is not
// positive.
void ConvertToSurface(const CRasterImage &image, unsigned char *pixels, std::int32_t stride);

// Converts one row of width red, green, blue triples into the surface's
// words.
using SurfaceRowConverter = void (*)(const unsigned char *source, std::uint32_t *target, std::size_t width);
void ConvertSurfaceRowScalar(const unsigned char *source, std::uint32_t *target, std::size_t width);
#if defined(__x86_64__) || defined(__i386__)
// The same with SSSE3's byte shuffle; only for a processor that has it.
void ConvertSurfaceRowSsse3(const unsigned char *source, std::uint32_t *target, std::size_t width);
#endif

}  // namespace kivo::detail

// Draws a one-pixel pure blue outline of the pixel rectangle (minX, minY) to
// (maxX - 1, maxY - 1), after clamping maxX and maxY to the last column and
// row. Pixels outside the picture are never written.
void DrawSelectionFrame(unsigned char *pixels, std::int32_t stride, int width, int height, int minX, int minY, int maxX,
                        int maxY);
