#include "kivo/image/RasterImage.h"
#include "kivo/image/detail/ImageFileName.h"

using namespace kivo::detail;

bool CRasterImage::LoadFromFile(const char *fileName) {
  if (fileName == nullptr) return false;  // no name, no extension
  switch (ImageFileFormatOf(fileName)) {
    case ImageFileFormat::eBitmap:
      return LoadBitmap(fileName);
    // PGM and PPM share one reader, which tells grey from colour by the magic.
    case ImageFileFormat::ePgm:
    case ImageFileFormat::ePpm:
      return LoadPnm(fileName);
    case ImageFileFormat::eUnknown:
      break;
  }
  return false;
}
