#pragma once

namespace kivo::detail {
// The image file formats that a file name's ending selects. Only the last four
// characters count, compared case-sensitively: ".bmp"/".BMP", ".pgm"/".PGM"
// and ".ppm"/".PPM"; no other spelling is recognised.

enum class ImageFileFormat { eUnknown, eBitmap, ePgm, ePpm };

ImageFileFormat ImageFileFormatOf(const char *fileName);

}  // namespace kivo::detail
