#pragma once
// The size of the image in a file, read from its header alone, so that the
// memory a file needs is known before any pixel is read.

#include <cstdint>
#include <string>

struct ImageSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  int channels = 0;  // of the decoded record: 1 (grey) or 3 (colour)
};

// PNG, JPEG, BMP and PNM (PBM, PGM, PPM) headers. False when the header is
// not one of them (TIFF included, whose size sits in its directory) or is
// cut short: the reader then says what is wrong.
bool ReadImageSize(const std::string &path, ImageSize &size);

// "30000x30000".
std::string DimensionsOf(const ImageSize &size);
