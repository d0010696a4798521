#pragma once
// Pixels of a 24-bit device-independent bitmap as the image window keeps
// them: blue, green, red per pixel, rows bottom-up (picture row y is memory
// row height - 1 - y), each row padded to a multiple of 4 bytes.

#include <cstddef>
#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// Bytes per row: 3 * width raised to the next multiple of 4; 0 for width <= 0.
std::int64_t DibStride(std::int32_t width);
// Bytes of a whole bitmap, DibStride(width) * height; 0 when either size is
// not positive.
std::int64_t DibSize(std::int32_t width, std::int32_t height);

// Converts image into dib, which holds DibSize(image.width, image.height)
// bytes. Grey pixels g become (g, g, g); every other type is read as
// interleaved red, green, blue triples. Does nothing for an image without
// pixels or with a size that is not positive.
void ConvertToDib(const CRasterImage &image, unsigned char *dib);

// Converts one picture row of width pixels into DIB pixel order: grey bytes
// g become (g, g, g), red-green-blue triples become blue, green, red.
using DibRowConverter = void (*)(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);
void ConvertDibRowScalar(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);

// Makes the n bytes of saved equal to those of source; true when they
// differed. It finds an unchanged image row without converting it.
using RowUpdater = bool (*)(const unsigned char *source, unsigned char *saved, std::size_t n);
bool UpdateRowScalar(const unsigned char *source, unsigned char *saved, std::size_t n);

#if defined(__i386__) || defined(__x86_64__)
// The same with SSE2 instructions; only for a processor that has them.
void ConvertDibRowSse2(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);
bool UpdateRowSse2(const unsigned char *source, unsigned char *saved, std::size_t n);
// The same with SSSE3's byte shuffle; only for a processor that has it.
void ConvertDibRowSsse3(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);
// The same with AVX2's 32-byte vectors; only for a processor that has AVX2.
void ConvertDibRowAvx2(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);
// The same with AVX-512's byte permutes; only for a processor that has
// AVX-512 VBMI.
void ConvertDibRowAvx512(const unsigned char *source, unsigned char *target, std::size_t width, bool grey);
#endif

// For the vector kernels: the pixels from done on, which the kernel's whole
// vectors left at the row's end, by the next narrower kernel.
void ConvertRestOfDibRow(const unsigned char *source, unsigned char *target, std::size_t width, bool grey,
                         std::size_t done, DibRowConverter next);

// The fastest kernels that this processor runs.
struct DibRowKernels {
  DibRowConverter convert;
  RowUpdater update;
};
DibRowKernels FastestDibRowKernels();

}  // namespace kivo::detail

// Draws a one-pixel pure blue outline of the pixel rectangle (minX, minY) to
// (maxX - 1, maxY - 1), after clamping maxX and maxY to the last column and
// row. Pixels outside the picture are never written.
void DrawSelectionFrame(unsigned char *bits, int width, int height, int minX, int minY, int maxX, int maxY);
