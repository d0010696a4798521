#pragma once
// Orientation tags (the Exif block of a JPEG file, a TIFF page's
// Orientation field) and the reader that hands out a picture's rows
// upright. The tags are parsed here, from the file's bytes, whichever
// library decodes the pixels.

#include <memory>
#include <string>

#include "kivo/codecs/RowStreams.h"
#include "kivo/codecs/detail/ByteSource.h"

namespace kivo::detail {

// The orientation a JPEG file's first Exif block gives (1..8), 1 when it
// has none or it cannot be read; the source's position is left anywhere.
int JpegOrientation(CByteSource &bytes);
// The Orientation field of a TIFF file's page (1..8), 1 when it has none.
int TiffOrientation(CByteSource &bytes, int page);

// The rows of source as the orientation says they are shown: mirrored or
// flipped, turned or transposed. Orientation 1 returns source itself,
// 2 mirrors row by row; the others hold the whole picture, which must then
// fit in options.memoryBudget when there is one. With upright false the
// rows stay as stored and only the layout notes the orientation. Null with
// failure set when the picture does not fit.
std::unique_ptr<CRowSource> OrientRows(std::unique_ptr<CRowSource> source, int orientation, bool upright,
                                       const ReadOptions &options, std::string &failure);

}  // namespace kivo::detail
