#pragma once
// libtiff opened over the codecs' own streams: a reader over a byte source,
// a writer into memory (a TIFF is written with seeks back to its
// directory; the finished bytes then go to the atomic file). libtiff's
// messages go to the given string, the first error kept, never printed.

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kivo/codecs/detail/ByteSource.h"

namespace kivo::detail {

struct TiffMemory {
  std::vector<unsigned char> bytes;
  std::uint64_t position = 0;
};

// Null with errors set when the file is no TIFF. No single allocation of
// libtiff's may exceed maxAllocation bytes.
TIFF *OpenTiffReader(CByteSource &source, std::string &errors, std::int64_t maxAllocation);
TIFF *OpenTiffWriter(TiffMemory &memory, std::string &errors);

}  // namespace kivo::detail
