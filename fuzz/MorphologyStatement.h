#pragma once
// What the erosion and dilation compute, stated directly (no incremental
// scan), for images small enough to be checked pixel by pixel.

#include <cstdint>
#include <vector>

#include "kivo/image/RasterImage.h"

// The bytes that a grey output of width x height holds after the operation
// with maskSize (2 or more, up to the int range) and region (null: the whole
// image). outputBefore is the output's content before the call; in place it
// is the input itself.
//  - cleared: the region clamped to the image, or the whole image;
//  - scan rectangle: the pixels whose whole block of radius r lies in the
//    image, limited by a region to the region shrunk by one pixel;
//  - erosion: a scan pixel whose whole block is nonzero becomes 255;
//  - dilation: a pixel whose block holds a nonzero input pixel of the scan
//    rectangle becomes 255;
//  - in place only the cleared area takes the result.
std::vector<std::uint8_t> ExpectedMorphology(bool erosion, const std::vector<std::uint8_t> &input,
                                             const std::vector<std::uint8_t> &outputBefore, bool inPlace, int width,
                                             int height, int maskSize, const RegionOfInterest *region);
