/*
 * Builds test pictures in memory and turns them into the bytes a reader or a peer program is
 * expected to give back. Pictures follow from kind, size and seed alone, so a test can make one
 * again instead of keeping it. The comparison helper measures a peer's raw output against such
 * bytes.
 */
#include "tests/codecs/CodecTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "kivo/image/detail/ImageWriters.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/support/RandomImages.h"

using namespace kivo::detail;

std::unique_ptr<CRasterImage> MakePicture(Picture kind, int width, int height, std::uint32_t seed) {
  const ImageType type = kind == Picture::eColour   ? eRGB24Interleaved
                         : kind == Picture::ePlanar ? eRGB24Planar
                                                    : eGray8;
  auto image = RandomImage(width, height, type, seed);
  if (kind == Picture::eBinary) {
    // Thresholds the random grey: 127 becomes 0, 128 becomes 255.
    for (int i = 0; i < width * height; ++i) image->pixels[i] = image->pixels[i] < 128 ? 0 : 255;
  }
  if (kind == Picture::eStrokes) {
    std::mt19937 rng(seed);
    std::fill_n(image->pixels, static_cast<std::size_t>(width) * height, 255);
    for (int y = 0; y < height; ++y) {
      unsigned char *row = image->pixels + static_cast<std::size_t>(y) * width;
      if (y % 7 == 3) std::fill_n(row, width, 0);
      // The step is drawn apart from the stroke's length, so strokes may overlap. Steps of up to
      // about three widths leave many rows with few strokes.
      for (int x = kivotest::Uniform(rng, 0, width); x < width; x += kivotest::Uniform(rng, 1, 3 * width)) {
        // Clipped at the row's end: at x = 15 of 19 columns at most 4 pixels turn black.
        std::fill_n(row + x, std::min(width - x, kivotest::Uniform(rng, 1, 3000)), 0);
      }
    }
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

bool DecodedByWic() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

int LargestDifference(const Bytes &mine, const std::string &peer) {
  int largest = 0;
  for (std::size_t i = 0; i < mine.size() && i < peer.size(); ++i) {
    // The cast matters where char is signed: a peer sample of 200 would otherwise count as -56.
    largest = std::max(largest, std::abs(mine[i] - static_cast<unsigned char>(peer[i])));
  }
  return largest;
}
