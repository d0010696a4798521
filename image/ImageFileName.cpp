/*
 * Derives the image format from the last four characters of a name, without opening the file.
 */
#include "kivo/image/detail/ImageFileName.h"

#include <cstring>

namespace kivo::detail {

namespace {

bool EndsWith(const char *fileName, std::size_t length, const char *ending) {
  // Tested first, since a shorter name would put the pointer before its start.
  return length >= 4 && std::strcmp(fileName + length - 4, ending) == 0;
}

}  // namespace

ImageFileFormat ImageFileFormatOf(const char *fileName) {
  const std::size_t length = std::strlen(fileName);
  // Only all-lower or all-upper endings match: "a.Bmp" is eUnknown.
  if (EndsWith(fileName, length, ".bmp") || EndsWith(fileName, length, ".BMP")) return ImageFileFormat::eBitmap;
  if (EndsWith(fileName, length, ".pgm") || EndsWith(fileName, length, ".PGM")) return ImageFileFormat::ePgm;
  if (EndsWith(fileName, length, ".ppm") || EndsWith(fileName, length, ".PPM")) return ImageFileFormat::ePpm;
  return ImageFileFormat::eUnknown;
}

}  // namespace kivo::detail
