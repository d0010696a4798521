#include "tests/codecs/CodecTestSupport.h"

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
