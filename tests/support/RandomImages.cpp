/*
 * Turns draws from a random generator into buffer contents and region bounds. The draws advance
 * the caller's generator, so the order of calls decides what each one gets; the overload that
 * takes a seed starts a generator of its own.
 */
#include "tests/support/RandomImages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tests/support/ImageBuffers.h"

namespace kivotest {

void FillRandom(CRasterImage &image, std::mt19937 &rng) {
  for (std::size_t i = 0; i < BufferSize(image); ++i) image.pixels[i] = static_cast<std::uint8_t>(Uniform(rng, 0, 255));
}

void FillRandom(CRasterImage &image, std::uint32_t seed) {
  std::mt19937 rng(seed);
  FillRandom(image, rng);
}

std::vector<std::uint8_t> RandomBinaryBytes(std::mt19937 &rng, int width, int height) {
  static constexpr int kPercentSet[] = {0, 3, 5, 30, 50, 70, 80, 95, 97, 100};
  const int percent = kPercentSet[Uniform(rng, 0, 9)];
  const bool anyValue = Uniform(rng, 0, 2) == 0;
  auto setValue = [&] { return anyValue ? static_cast<std::uint8_t>(Uniform(rng, 1, 255)) : std::uint8_t{255}; };
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height);
  // Draws run from 0 to 99: a share of 0 sets no byte, 3 sets on 0, 1 and 2, and 100 sets all.
  for (auto &b : bytes) b = Uniform(rng, 0, 99) < percent ? setValue() : 0;
  // The size test comes first because Uniform needs low <= high, which width - 1 breaks at 0.
  if (width > 0 && height > 0 && Uniform(rng, 0, 1) == 0) {
    for (int k = Uniform(rng, 1, 4); k > 0; --k) {
      const int x0 = Uniform(rng, 0, width - 1), x1 = Uniform(rng, x0, width - 1);
      const int y0 = Uniform(rng, 0, height - 1), y1 = Uniform(rng, y0, height - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) bytes[static_cast<std::size_t>(y) * width + x] = setValue();
    }
  }
  return bytes;
}

void FillRandomBinary(CRasterImage &image, std::mt19937 &rng) {
  const std::vector<std::uint8_t> bytes = RandomBinaryBytes(rng, image.width, image.height);
  std::copy(bytes.begin(), bytes.end(), image.pixels);
}

int RandomBound(std::mt19937 &rng, int size) {
  // Two of 31 draws give the extremes; otherwise a size of 10 gives -5 to 14.
  switch (Uniform(rng, 0, 30)) {
    case 0:
      return INT32_MIN;
    case 1:
      return INT32_MAX;
    default:
      return Uniform(rng, -5, size + 4);
  }
}

}  // namespace kivotest
