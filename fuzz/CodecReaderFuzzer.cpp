// One codecs reader (KIVO_FUZZ_FORMAT) on any bytes, through ReadImage: a
// whole image or no buffer, a failure text exactly when nothing was read,
// never a byte touched outside a buffer, never an allocation beyond what
// the pixel limit allows.

#include "ReaderFuzzing.h"
#include "kivo/codecs/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  ReadOptions options;
  options.format = CodecFormat::KIVO_FUZZ_FORMAT;
  // 4 Mpixel: a claimed size beyond it must be refused before decoding.
  options.maxPixels = std::int64_t{1} << 22;
  // The second page too, where the file has one.
  options.page = size > 0 && bytes[size - 1] == 0x7F ? 1 : 0;
  CRasterImage image;
  const std::string failure = ReadImage(bytes, size, image, options);
  kivofuzz::CheckLoad(image, failure.empty());
  if (failure.empty() && static_cast<std::int64_t>(image.width) * image.height > options.maxPixels) __builtin_trap();
  return 0;
}
