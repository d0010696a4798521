#pragma once
// The encoders behind SaveToFile. Each writes a whole file for an image that
// has already been checked (pixels present, positive size, a type its format
// takes).

#include <cstdint>

#include "kivo/image/RasterImage.h"
#include "kivo/image/detail/AtomicFile.h"

namespace kivo::detail {

void WriteBitmapFile(const CRasterImage &image, CAtomicFile &file);

// The 54 header bytes of a classic BMP (40-byte information header) and,
// for 8-bit grey, the 256-entry grey table; the rows follow.
struct BitmapHeaderFields {
  int width;
  int height;
  bool grey;             // 8 bits with the grey table, else 24 bits
  bool topDown;          // rows stored from the top (a negative height)
  std::uint32_t stride;  // bytes per stored row, padding included
  std::uint32_t pixelsPerMetreX;
  std::uint32_t pixelsPerMetreY;
};
void WriteBitmapHeaders(const BitmapHeaderFields &fields, CAtomicFile &file);
// P5 for a grey image, P6 for a colour image of either layout.
void WritePnmFile(const CRasterImage &image, CAtomicFile &file);

// Red, green and blue of image row y, interleaved, for either colour layout.
void InterleavedColourRow(const CRasterImage &image, int y, unsigned char *rgb);

}  // namespace kivo::detail
