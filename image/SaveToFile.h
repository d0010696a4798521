#pragma once
/// \file
/// Image file writers, beside the readers: every file they write reads back
/// through CRasterImage::LoadFromFile with the same size and pixel bytes.
///
/// The format follows the endings that LoadFromFile accepts:
/// - ".bmp"/".BMP": a classic bottom-up BMP (54-byte headers, rows padded to
///   4 bytes), 8 bits with a 256-entry grey palette for a grey image, 24 bits
///   for a colour image;
/// - ".pgm"/".PGM": binary PGM (P5, maximum 255), grey images only;
/// - ".ppm"/".PPM": binary PPM (P6, maximum 255), colour images only.
/// A planar image is written as interleaved colour (and reads back so). A grey
/// image asked for as PPM, or a colour image as PGM, is refused rather than
/// converted: a file then always reads back as the type it was written from,
/// and which grey formula to use stays the caller's choice (ConvertImage).
///
/// The file is written under a temporary name in the target's folder and
/// moved over the target only when complete (see CAtomicFile): a failed
/// write leaves an existing target as it was and no temporary file behind.

#include <string>

#include "kivo/image/RasterImage.h"

/// What a write does with a file already at the target name.
enum class ExistingTarget {
  eReplace,  ///< the new file takes its place
  eKeep      ///< the write fails and the file stays
};

/// Writes image to fileName. On failure prints one line,
/// "error: cannot write <fileName>: <reason>\n", to standard output, as the
/// toolkit's other diagnostics, and returns false.
bool SaveToFile(const CRasterImage &image, const char *fileName);

/// The same, printing nothing: the reason of a failure is returned in
/// failure. With ExistingTarget::eKeep an existing file is never replaced and
/// the write fails with "file exists".
bool SaveToFile(const CRasterImage &image, const char *fileName, ExistingTarget existing, std::string &failure);

/// Why image cannot be written as format at all (no pixels, a size of 0, a
/// type the format does not take); empty when it can. Tells a caller before
/// any file is touched.
std::string UnwritableReason(const CRasterImage &image, const char *fileName);
