/*
 * Saves an image in the format its file name calls for. UnwritableReason first rejects what the
 * encoders cannot take, so no file is created for such input. The chosen encoder then fills a
 * CAtomicFile, and Commit decides success. The shorter overload replaces an existing target and
 * prints the failure.
 */
#include "kivo/image/SaveToFile.h"

#include "kivo/image/detail/ImageFileName.h"
#include "kivo/image/detail/ImageWriters.h"
#include "kivo/image/detail/MessageSink.h"

using namespace kivo::detail;

// An empty result means the image can be written.
std::string UnwritableReason(const CRasterImage &image, const char *fileName) {
  // Must precede ImageFileFormatOf, which calls strlen on the name.
  if (fileName == nullptr) return "no file name";
  const ImageFileFormat format = ImageFileFormatOf(fileName);
  if (format == ImageFileFormat::eUnknown) return "unknown file ending (expected .bmp, .pgm or .ppm)";
  if (image.pixels == nullptr) return "the image has no pixels";
  if (image.width <= 0 || image.height <= 0) return "the image has a size of 0";
  // The buffer was sized by bytesPerPixel: a record whose bytesPerPixel does
  // not match its type may hold fewer bytes than the type needs.
  if (BytesPerPixelOf(image.type) == 0 || image.bytesPerPixel != BytesPerPixelOf(image.type)) {
    return "the image has no valid pixel layout";
  }
  // BMP has no such test, as its writer takes all three layouts.
  if (format == ImageFileFormat::ePgm && image.type != eGray8) {
    return "a colour image cannot be written as PGM (convert it to grey first)";
  }
  if (format == ImageFileFormat::ePpm && image.type == eGray8) {
    return "a grey image cannot be written as PPM (write PGM or BMP, or convert it to colour first)";
  }
  return {};
}

bool SaveToFile(const CRasterImage &image, const char *fileName, ExistingTarget existing, std::string &failure) {
  failure = UnwritableReason(image, fileName);
  if (!failure.empty()) return false;
  CAtomicFile file(fileName);
  if (file.IsGood()) {
    if (ImageFileFormatOf(fileName) == ImageFileFormat::eBitmap) {
      WriteBitmapFile(image, file);
    } else {
      WritePnmFile(image, file);
    }
    // The encoders return nothing, so success is known only from Commit.
    if (file.Commit(existing == ExistingTarget::eReplace)) return true;
  }
  failure = file.Failure();
  return false;
}

bool SaveToFile(const CRasterImage &image, const char *fileName) {
  std::string failure;
  if (SaveToFile(image, fileName, ExistingTarget::eReplace, failure)) return true;
  // A null name also ends up here, and %s must not receive a null pointer.
  PrintMessage("error: cannot write %s: %s", fileName != nullptr ? fileName : "(no name)", failure.c_str());
  return false;
}
