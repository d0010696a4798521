#pragma once
// Seeded random content for tests: numbers in a range, random bytes, binary
// images, and region bounds that reach across the edges and to the ends of
// the int range.

#include <cstdint>
#include <random>
#include <vector>

#include "kivo/image/RasterImage.h"

namespace kivotest {

inline int Uniform(std::mt19937 &rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// Fills the whole buffer, the extra byte included, with random bytes.
void FillRandom(CRasterImage &image, std::mt19937 &rng);
void FillRandom(CRasterImage &image, std::uint32_t seed);

// width x height bytes of a binary picture: a random share of set pixels
// (none to all), set bytes 255 or any value 1..255, and for some pictures a
// few solid rectangles, for long runs.
std::vector<std::uint8_t> RandomBinaryBytes(std::mt19937 &rng, int width, int height);
// The same into the pixels of a grey image (the extra byte is left alone).
void FillRandomBinary(CRasterImage &image, std::mt19937 &rng);

// A region bound for an image side of size pixels: mostly inside, across
// the edges or beyond them (so that regions also come out crossed), now and
// then INT32_MIN or INT32_MAX.
int RandomBound(std::mt19937 &rng, int size);

}  // namespace kivotest
