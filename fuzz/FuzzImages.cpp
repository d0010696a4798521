/*
 * Turns fuzzer input into image records, regions and deliberately broken fields. Every draw takes
 * from the caller's one FuzzedDataProvider, so the order of calls decides what a given input
 * means. The last two functions work on stdout's position in a scratch file, so
 * PrepareToolkitUnderTest has to run before PrintedSinceLastCall can measure anything.
 */
#include "FuzzImages.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

namespace kivofuzz {

FuzzImage::FuzzImage(int width, int height, ImageType type, FuzzedDataProvider &data)
    : buffer(static_cast<std::size_t>(BytesPerPixelOf(type)) * width * height), record(width, height, type, true) {
  record.pixels = buffer.Data();
  // Four input bytes seed the whole picture, so even a short input fills a large buffer. Fill 0
  // keeps the raw random bytes.
  std::mt19937 random(data.ConsumeIntegral<std::uint32_t>());
  const int fill = data.ConsumeIntegralInRange(0, 3);
  const int percentSet = data.ConsumeIntegralInRange(0, 100);
  for (std::size_t i = 0; i < buffer.Size(); ++i) {
    const std::uint32_t r = random();
    std::uint8_t value = static_cast<std::uint8_t>(r);
    if (fill == 1) value = static_cast<int>(r % 100) < percentSet ? 255 : 0;
    // Set bytes are 1..255, never 0, so percentSet alone decides the density of nonzero pixels.
    if (fill == 2) value = static_cast<int>(r % 100) < percentSet ? static_cast<std::uint8_t>(1 + (r >> 8) % 255) : 0;
    if (fill == 3) value = static_cast<std::uint8_t>(percentSet);
    buffer.Data()[i] = value;
  }
}

ImageType ConsumeType(FuzzedDataProvider &data) {
  // Now and then a type outside the three, which has no layout.
  const int type = data.ConsumeIntegralInRange(0, 31);
  // 0..29 give each type ten chances in 32; 30 and 31 become 3.
  return static_cast<ImageType>(type < 30 ? type % 3 : 3);
}

int ConsumeSide(FuzzedDataProvider &data) { return data.ConsumeIntegralInRange(0, 40); }

int ConsumeWidth(FuzzedDataProvider &data) {
  return data.ConsumeIntegralInRange(0, 7) == 0 ? data.ConsumeIntegralInRange(41, 300) : ConsumeSide(data);
}

int ConsumeBound(FuzzedDataProvider &data, int size) {
  switch (data.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return INT_MIN;
    case 1:
      return INT_MAX;
    case 2:
      return INT_MIN + 1;
    case 3:
      return INT_MAX - 1;
    default:
      return data.ConsumeIntegralInRange(-3, size + 3);
  }
}

RegionOfInterest ConsumeRegion(FuzzedDataProvider &data, int width, int height) {
  RegionOfInterest region{};
  // The bounds are drawn independently, so a minimum may exceed its maximum.
  region.minX = ConsumeBound(data, width);
  region.minY = ConsumeBound(data, height);
  region.maxX = ConsumeBound(data, width);
  region.maxY = ConsumeBound(data, height);
  return region;
}

Placement ConsumePlacement(FuzzedDataProvider &data) {
  return static_cast<Placement>(data.ConsumeIntegralInRange(0, 2));
}

bool Damage(CRasterImage &record, FuzzedDataProvider &data) {
  // An exhausted provider returns the range's minimum, so a short input passes this test and then
  // takes case 0.
  if (data.ConsumeIntegralInRange(0, 15) != 0) return false;
  switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0:
      record.pixels = nullptr;
      break;
    case 1:
      // Negative even for width 0, which becomes -1; 5 becomes -6. Applied twice it restores the
      // width.
      record.width = -1 - record.width;
      break;
    case 2:
      record.height = -1 - record.height;
      break;
    case 3:
      // The product is 2^32 + 65536, which wraps to 65536 in 32-bit arithmetic.
      record.width = 65536;
      record.height = 65537;
      break;
    default: {
      const int correct = BytesPerPixelOf(record.type);
      const int other = data.ConsumeIntegralInRange(0, 3);
      // A type outside the three has no layout to disagree with.
      if (correct == 0) return false;
      // Drawing the correct value selects 4 instead, so the field always ends up wrong.
      record.bytesPerPixel = other == correct ? 4 : other;
      break;
    }
  }
  return true;
}

void Borrow(CRasterImage &record, const CRasterImage &image) {
  record.width = image.width;
  record.height = image.height;
  record.bytesPerPixel = image.bytesPerPixel;
  record.type = image.type;
  record.pixels = image.pixels;
  // The pixels stay with the buffer behind image, which must outlive this record.
  record.ownsPixels = false;
}

namespace {
long printedUpTo = 0;
}

void PrepareToolkitUnderTest() {
  for (PluginEntry &slot : pluginTable) slot = nullptr;
  std::FILE *scratch = std::tmpfile();
  if (scratch == nullptr || dup2(fileno(scratch), fileno(stdout)) < 0) __builtin_trap();
}

bool PrintedSinceLastCall() {
  std::fflush(stdout);
  const long end = std::ftell(stdout);
  // Each call also moves the mark, so calling once and ignoring the answer discards earlier
  // output.
  const bool printed = end != printedUpTo;
  // Starting over keeps the scratch file small.
  if (end > (1 << 20)) {
    std::rewind(stdout);
    printedUpTo = std::ftell(stdout);
  } else {
    printedUpTo = end;
  }
  return printed;
}

}  // namespace kivofuzz
