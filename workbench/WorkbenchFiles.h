#pragma once
// Reading and writing the workbench's pictures, through the toolkit's
// codecs: every format they read, and every format they write (the 1-bit
// ones, PBM and 1-bit PNG or TIFF, for the binary result).

#include <string>

#include "kivo/image/RasterImage.h"

// Loads path into image, whatever its format; on failure false, with the
// reason in failure, and image is to be thrown away.
bool LoadPicture(const std::string &path, CRasterImage &image, std::string &failure);
// Writes image to path atomically in the format of the name's ending,
// replacing a file that is there; on failure false, with the reason in
// failure.
bool SavePicture(const CRasterImage &image, const std::string &path, std::string &failure);
// The name of the file at path, without its folder.
std::string FileNameOf(const std::string &path);
// The file name offered when saving the result of the picture at path: its
// name without the folder, with "-binary.png" for its ending.
std::string SuggestedResultName(const std::string &path);
