// LoadPnm on any bytes: a whole image or no buffer, never a byte touched
// outside a buffer or the token buffer, never an allocation the file does
// not back.

#include "ReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  const std::string path = kivofuzz::WriteScratchFile(bytes, size, ".pnm");
  CRasterImage image;
  kivofuzz::CheckLoad(image, image.LoadPnm(path.c_str()));
  return 0;
}
