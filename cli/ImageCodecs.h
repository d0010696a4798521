#pragma once
// The command's own reading and writing of the formats the toolkit does not
// handle: PNG and JPEG input, PNG output. Kept out of the toolkit on purpose:
// its readers stay the BMP, PGM and PPM readers of the record.

#include <cstdio>
#include <string>

#include "kivo/image/RasterImage.h"
#include "kivo/image/SaveToFile.h"

// Decode a whole file opened for binary reading into an eGray8 image (grey
// files) or an eRGB24Interleaved image (everything else; alpha dropped,
// 16-bit samples scaled to 8 bits, palettes expanded). False with the reason
// for a damaged or unsupported file.
bool ReadPng(std::FILE *file, CRasterImage &image, std::string &failure);
bool ReadJpeg(std::FILE *file, CRasterImage &image, std::string &failure);

// Writes a grey image as an 8-bit grey PNG, atomically as SaveToFile does.
bool SavePngGrey(const CRasterImage &grey, const std::string &fileName, ExistingTarget existing, std::string &failure);

// The largest image the decoders accept: the toolkit's data model, whose
// byte counts fit in 31 bits, and sides the toolkit's readers accept.
bool FitsTheImageRecord(unsigned long long width, unsigned long long height, int bytesPerPixel);
