/*
 * Puts a fuzz input into a file that can be opened by path, and checks the image a load leaves
 * behind. A failed write or a broken rule traps, which the fuzzer records as a crash.
 */
#include "ReaderFuzzing.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kivofuzz {

namespace {

// In memory where the system offers it: a file per execution costs little there.
std::string ScratchFolder() {
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  const char *temp = std::getenv("TMPDIR");
  return temp != nullptr ? temp : "/tmp";
}

}  // namespace

std::string WriteScratchFile(const std::uint8_t *bytes, std::size_t size, const std::string &ending) {
  // Built once per process; the process id keeps parallel fuzzers apart, while calls with the same
  // ending overwrite one file.
  static const std::string base = ScratchFolder() + "/kivo-fuzz-" + std::to_string(getpid());
  const std::string path = base + ending;
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) __builtin_trap();
  // An empty input skips fwrite, so bytes may then be null, and leaves an empty file.
  if (size > 0 && std::fwrite(bytes, 1, size, file) != size) __builtin_trap();
  std::fclose(file);
  return path;
}

void CheckLoad(const CRasterImage &image, bool loaded) {
  if (!loaded) {
    if (image.pixels != nullptr || image.ownsPixels) __builtin_trap();
    return;
  }
  const bool grey = image.type == eGray8 && image.bytesPerPixel == 1;
  const bool colour = image.type == eRGB24Interleaved && image.bytesPerPixel == 3;
  if (image.pixels == nullptr || !image.ownsPixels || !(grey || colour) || image.width <= 0 || image.height <= 0)
    __builtin_trap();
  // Reading every byte lets the sanitizer check the buffer's size.
  const std::size_t bytes = static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height + 1;
  unsigned sum = 0;
  // A 2 by 3 colour image reads 3 * 2 * 3 + 1 = 19 bytes.
  for (std::size_t i = 0; i < bytes; ++i) sum += image.pixels[i];
  // The volatile store keeps the optimizer from dropping the reads above.
  volatile unsigned sink = sum;
  (void)sink;
}

}  // namespace kivofuzz
