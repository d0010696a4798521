// The codecs' own tag parsers on any bytes: a JPEG file's Exif block and a
// TIFF file's chain of directories. Every orientation found is 1..8, every
// count within its limit, and no byte is read outside the input (the byte
// source checks each read; the sanitizers check the rest).

#include <cstddef>
#include <cstdint>

#include "kivo/codecs/detail/Orientation.h"
#include "kivo/codecs/detail/TiffDirectories.h"

using namespace kivo::detail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  const std::unique_ptr<CByteSource> source = CByteSource::OverMemory(bytes, size);
  const int jpeg = JpegOrientation(*source);
  if (jpeg < 1 || jpeg > 8) __builtin_trap();
  for (int page = 0; page < 3; ++page) {
    const int tiff = TiffOrientation(*source, page);
    if (tiff < 1 || tiff > 8) __builtin_trap();
  }
  constexpr int kLimit = 64;
  CTiffDirectories directories(*source);
  const int count = directories.Count(kLimit);
  if (count < 0 || count > kLimit || (!directories.Valid() && count != 0)) __builtin_trap();
  return 0;
}
