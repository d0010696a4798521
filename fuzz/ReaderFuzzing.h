#pragma once
// Pieces shared by the reader fuzz targets: the input written to a scratch
// file of this process, and the checks that every load must pass.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kivo/image/RasterImage.h"

namespace kivofuzz {

// Writes bytes to this process's scratch file, whose name ends with ending,
// and returns its path.
std::string WriteScratchFile(const std::uint8_t *bytes, std::size_t size, const std::string &ending);

// A load either gave a whole image (an owned buffer of bytesPerPixel * width
// * height + 1 bytes, every one of them readable, a type and bytesPerPixel
// that agree, a size above 0) or left no buffer at all. Traps otherwise.
void CheckLoad(const CRasterImage &image, bool loaded);

}  // namespace kivofuzz
