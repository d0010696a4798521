#include "tests/codecs/CodecTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "kivo/image/ImageWriters.h"
#include "tests/image/ImageWriterTestSupport.h"

std::unique_ptr<CRasterImage> MakePicture(Picture kind, int width, int height, std::uint32_t seed) {
  const ImageType type = kind == Picture::eColour   ? eRGB24Interleaved
                         : kind == Picture::ePlanar ? eRGB24Planar
                                                    : eGray8;
  auto image = RandomImage(width, height, type, seed);
  if (kind == Picture::eBinary) {
    for (int i = 0; i < width * height; ++i) image->pixels[i] = image->pixels[i] < 128 ? 0 : 255;
  }
  return image;
}

Bytes ReadBackBytes(const CRasterImage &image, bool asColour) {
  const Bytes bytes = ExpectedReadBack(image);
  if (!asColour || image.type != eGray8) return bytes;
  Bytes colour;
  for (const unsigned char grey : bytes) colour.insert(colour.end(), 3, grey);
  return colour;
}

std::string RunShell(const std::string &command, bool &ok) {
  std::string output;
  std::FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ok = false;
    return output;
  }
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
  ok = pclose(pipe) == 0;
  return output;
}

bool HavePrograms(const std::string &names) {
  std::istringstream words(names);
  std::string name;
  while (words >> name) {
    if (std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) != 0) return false;
  }
  return true;
}
