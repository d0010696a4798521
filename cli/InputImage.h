#pragma once
// Reading one input of the command, whatever its format.

#include <string>

#include "kivo/image/RasterImage.h"

// PNG and JPEG files are told by their signature, whatever their name;
// everything else goes to the toolkit's LoadFromFile and its endings. False
// with the reason when the file is missing, unreadable, not a regular
// file, of an unknown format or damaged.
bool ReadInputImage(const std::string &path, CRasterImage &image, std::string &failure);
