/*
 * Judges whether a picture's claimed size is acceptable, and does small conversions for readers:
 * resolution units, palette lookup, splitting packed bytes into samples. The refusal functions
 * return an empty string for consent and the reason otherwise. They work from header numbers
 * alone, so a reader can refuse before it allocates its rows.
 */
#include <cmath>
#include <cstdint>

#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

std::string SizeRefusal(std::int64_t width, std::int64_t height, const ReadOptions &options) {
  if (width <= 0 || height <= 0) return "the image has a size of 0";
  // Divided rather than multiplied: no claimed size can overflow.
  if (width > options.maxPixels || height > options.maxPixels / width) {
    return "image too large (" + std::to_string(width) + "x" + std::to_string(height) + " is more than " +
           std::to_string(options.maxPixels) + " pixels)";
  }
  return {};
}

std::string Megabytes(std::int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

std::string StreamRefusal(std::int64_t width, std::int64_t height, const ReadOptions &options, bool whole,
                          std::int64_t bytesPerPixel) {
  // Without a budget the pixel limit alone decides. With one, it still guards pictures decoded
  // whole, while others are bounded by their row size below.
  if (options.memoryBudget <= 0 || (whole && width > 0 && height > 0)) {
    if (std::string refusal = SizeRefusal(width, height, options); !refusal.empty()) return refusal;
  }
  if (options.memoryBudget <= 0) return {};
  if (width <= 0 || height <= 0) return "the image has a size of 0";
  const std::int64_t budget = options.memoryBudget;
  const std::int64_t size = width * bytesPerPixel;  // below 2^36: a side fits in 32 bits
  if (whole && height > budget / size) {
    return "the picture must be decoded whole before its first row (" + std::to_string(width) + "x" +
           std::to_string(height) + ", " + Megabytes(size * height) + "), more than the memory budget of " +
           Megabytes(budget);
  }
  constexpr std::int64_t kRowsInBudget = 16;
  // With a budget of 64 MB (67108864 bytes) a row may take 4194304 bytes: 1398101 pixels at 3
  // bytes each.
  if (!whole && size > budget / kRowsInBudget) {
    return "rows of " + std::to_string(width) + " pixels do not fit in the memory budget of " + Megabytes(budget);
  }
  return {};
}

std::int64_t DecoderMemoryLimit(const ReadOptions &options) {
  if (options.memoryBudget > 0) return options.memoryBudget;
  return options.maxPixels > INT64_MAX / 8 ? INT64_MAX : options.maxPixels * 8;
}

// Rounded to hundredths: 11811 per metre gives 29999.94, then 30000, then 300.
double DotsPerInchOfPerMetre(double perMetre) { return std::round(perMetre * 2.54) / 100.0; }

double DotsPerInchOfPerCentimetre(double perCentimetre) { return std::round(perCentimetre * 254.0) / 100.0; }

bool Palette::IsGrey() const {
  for (int i = 0; i < count; ++i) {
    if (colours[i][0] != colours[i][1] || colours[i][1] != colours[i][2]) return false;
  }
  return true;
}

// With grey set only the first channel is copied, which is right only while IsGrey() holds. An
// index at or beyond count gives black.
void Palette::Apply(const unsigned char *indices, int width, bool grey, unsigned char *row) const {
  static constexpr std::array<unsigned char, 3> kBlack{};
  for (int x = 0; x < width; ++x) {
    const auto &colour = indices[x] < count ? colours[indices[x]] : kBlack;
    if (grey) {
      row[x] = colour[0];
    } else {
      row[3 * x] = colour[0];
      row[3 * x + 1] = colour[1];
      row[3 * x + 2] = colour[2];
    }
  }
}

// bits must divide 8. The first sample sits in the highest bits: 0xB1 at 2 bits gives 2, 3, 0, 1,
// not yet scaled to a byte.
void UnpackSamples(const unsigned char *packed, int bits, int count, unsigned char *samples) {
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (int i = 0; i < count; ++i) {
    const int shift = 8 - bits * (i % perByte + 1);
    samples[i] = static_cast<unsigned char>((packed[i / perByte] >> shift) & mask);
  }
}

}  // namespace kivo::detail
