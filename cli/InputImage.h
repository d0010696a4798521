#pragma once
// Reading one input of the command, whatever its format.

#include <string>

#include "kivo/codecs/RowStreams.h"
#include "kivo/image/RasterImage.h"

// Reads through the codecs layer, which tells the format by the file's
// signature. False with the reason when the file is missing, unreadable,
// not a regular file, empty, of an unknown format, damaged or too large;
// resolution receives the file's scan resolution.
bool ReadInputImage(const std::string &path, const ReadOptions &options, CRasterImage &image,
                    ScanResolution &resolution, std::string &failure);
