#include "kivo/processing/GreyHistogram.h"

#include <cstring>

// Counts in four tables, one per byte position modulo 4, so that runs of
// equal bytes do not wait on each other's increments.
void CountGreyValues(const std::uint8_t *pixels, std::size_t count, GreyHistogram &histogram) {
  std::uint32_t tables[4][256] = {};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, pixels + i, sizeof word);
    ++tables[0][word & 0xFF];
    ++tables[1][(word >> 8) & 0xFF];
    ++tables[2][(word >> 16) & 0xFF];
    ++tables[3][(word >> 24) & 0xFF];
    ++tables[0][(word >> 32) & 0xFF];
    ++tables[1][(word >> 40) & 0xFF];
    ++tables[2][(word >> 48) & 0xFF];
    ++tables[3][word >> 56];
  }
  for (; i < count; ++i) ++tables[0][pixels[i]];
  for (int v = 0; v < 256; ++v) histogram[v] = tables[0][v] + tables[1][v] + tables[2][v] + tables[3][v];
}

int FirstFilledBin(const GreyHistogram &histogram) {
  for (int v = 0; v < 256; ++v) {
    if (histogram[v] > 0) return v;
  }
  return -1;
}

int LastFilledBin(const GreyHistogram &histogram) {
  for (int v = 255; v >= 0; --v) {
    if (histogram[v] > 0) return v;
  }
  return -1;
}
