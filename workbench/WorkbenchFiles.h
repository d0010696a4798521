#pragma once
// Reading and writing the workbench's pictures, in one place so that the
// formats it offers follow the toolkit's readers and writers.

#include <string>

#include "kivo/image/RasterImage.h"

// Loads path into image (an empty record); on failure false, with a short
// reason in failure, and image is to be thrown away.
bool LoadPicture(const std::string &path, CRasterImage &image, std::string &failure);
// Writes image to path atomically, replacing a file that is there; on
// failure false, with a short reason in failure.
bool SavePicture(const CRasterImage &image, const std::string &path, std::string &failure);
// The name of the file at path, without its folder.
std::string FileNameOf(const std::string &path);
// The file name offered when saving the result of the picture at path: its
// name without the folder, with "-binary.pgm" for its ending.
std::string SuggestedResultName(const std::string &path);
