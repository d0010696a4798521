#pragma once
// What the erosion and dilation compute, stated directly and by brute force,
// to check the incremental scan against.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"

enum class Morphology { eErode, eDilate };

struct MorphologyCase {
  Morphology operation;
  int width, height;
  int maskSize;                     // 2 or more
  const RegionOfInterest *region;   // null: the whole image
  std::vector<std::uint8_t> input;  // width*height bytes
  // The output's bytes before the call; ignored in place.
  std::vector<std::uint8_t> outputBefore;
  bool inPlace;
};

// The expected output bytes:
// - the cleared area is the region clamped to the image (the whole image
//   without a region); a separate output keeps its bytes outside it;
// - the scan rectangle is the set of pixels whose whole block lies in the
//   image, limited by a region to the region shrunk by one pixel;
// - erosion: a scan-rectangle pixel whose whole block is nonzero is 255;
// - dilation: a pixel whose block holds a nonzero input pixel of the scan
//   rectangle is 255, wherever it lies;
// - in place only the cleared area takes the result; the rest keeps the input.
std::vector<std::uint8_t> ExpectedMorphology(const MorphologyCase &c);
