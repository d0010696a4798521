#pragma once
// The encoders behind SaveToFile. Each writes a whole file for an image that
// has already been checked (pixels present, positive size, a type its format
// takes).

#include "kivo/image/AtomicFile.h"
#include "kivo/image/RasterImage.h"

void WriteBitmapFile(const CRasterImage &image, CAtomicFile &file);
// P5 for a grey image, P6 for a colour image of either layout.
void WritePnmFile(const CRasterImage &image, CAtomicFile &file);

// Red, green and blue of image row y, interleaved, for either colour layout.
void InterleavedColourRow(const CRasterImage &image, int y, unsigned char *rgb);
