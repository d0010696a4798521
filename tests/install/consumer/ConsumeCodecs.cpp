// A program of the toolkit's users that reads and writes files through the
// installed codecs layer: the input read, written as PPM and read back with
// the same pixels.
//   ConsumeCodecs INPUT OUTPUT.ppm
#include <kivo/codecs/ImageCodecs.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::printf("usage: ConsumeCodecs INPUT OUTPUT.ppm\n");
    return 2;
  }
  CRasterImage image, readBack;
  std::string failure = ReadImage(argv[1], image);
  if (failure.empty()) failure = WriteImage(image, argv[2]);
  if (failure.empty()) failure = ReadImage(argv[2], readBack);
  if (!failure.empty()) {
    std::printf("FAIL: %s\n", failure.c_str());
    return 1;
  }
  const std::size_t bytes = static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height;
  if (!image.IsCompatible(readBack) || std::memcmp(image.pixels, readBack.pixels, bytes) != 0) {
    std::printf("FAIL: %s does not read back as %s\n", argv[2], argv[1]);
    return 1;
  }
  std::printf("codecs: read %s (%dx%d), wrote %s and read it back\n", argv[1], image.width, image.height, argv[2]);
  return 0;
}
