// LoadFromFile with the file name's ending taken from the input's first
// byte and the file's content from the rest. A recognised ending runs its
// reader; any other leaves the record exactly as it was.

#include <iterator>

#include "ReaderFuzzing.h"

namespace {

const char *const kEndings[] = {".bmp", ".BMP", ".pgm", ".PGM", ".ppm", ".PPM",    ".Bmp",
                                ".pnm", ".bm",  "bmp",  ".jpg", "",     ".bmp.bmp"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::string ending = kEndings[bytes[0] % std::size(kEndings)];
  const std::string path = kivofuzz::WriteScratchFile(bytes + 1, size - 1, ending);

  // A record that already holds an image: an unknown ending must keep it.
  CRasterImage image(3, 2, eRGB24Planar);
  unsigned char *const oldPixels = image.pixels;
  const bool loaded = image.LoadFromFile(path.c_str());
  const std::string last4 = path.size() >= 4 ? path.substr(path.size() - 4) : path;
  const bool known =
      last4 == ".bmp" || last4 == ".BMP" || last4 == ".pgm" || last4 == ".PGM" || last4 == ".ppm" || last4 == ".PPM";
  if (!known) {
    if (loaded || image.pixels != oldPixels || image.width != 3 || image.height != 2 || image.type != eRGB24Planar)
      __builtin_trap();
    return 0;
  }
  kivofuzz::CheckLoad(image, loaded);
  return 0;
}
