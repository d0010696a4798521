#pragma once
// Files with orientation tags, written byte by byte so that every build
// reads the same files: a JPEG file given an Exif block, and uncompressed
// TIFF files of one or more pages.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "tests/image/ImageFileTestSupport.h"

// The TIFF structure of an Exif block (after "Exif\0\0"): IFD0 with a
// description and an Orientation field of that value, in either byte order.
Bytes ExifTiffStructure(int orientation, bool bigEndian);
// jpeg with an APP1 segment holding block inserted after its SOI marker.
Bytes WithApp1(const Bytes &jpeg, const Bytes &block);
// jpeg with an Exif block of that orientation.
Bytes WithExifOrientation(const Bytes &jpeg, int orientation, bool bigEndian);

struct TiffPage {
  const CRasterImage *image;    // eGray8 or eRGB24Interleaved
  int orientation = 1;          // 0: no Orientation field
  bool separatePlanes = false;  // colour as three planes, one strip each
};
// An uncompressed TIFF file of those pages, little-endian, every directory
// after its pixels.
Bytes UncompressedTiff(const std::vector<TiffPage> &pages);
