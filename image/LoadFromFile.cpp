#include <cstring>
#include <initializer_list>

#include "kivo/image/RasterImage.h"

namespace {

// Compares the last four characters of the name, case-sensitively.
bool HasExtension(const char *fileName, std::size_t length, const char *extension) {
  return length >= 4 && std::strcmp(fileName + length - 4, extension) == 0;
}

}  // namespace

bool CRasterImage::LoadFromFile(const char *fileName) {
  if (fileName == nullptr) return false;  // no name, no extension
  const std::size_t length = std::strlen(fileName);
  if (HasExtension(fileName, length, ".bmp") || HasExtension(fileName, length, ".BMP")) {
    return LoadBitmap(fileName);
  }
  // PGM and PPM share one reader, which tells grey from colour by the magic.
  for (const char *extension : {".pgm", ".PGM", ".ppm", ".PPM"}) {
    if (HasExtension(fileName, length, extension)) return LoadPnm(fileName);
  }
  return false;
}
