/*
 * Converts between grey, interleaved colour and planar colour, for a whole image or a region. A
 * plugin gets the first chance; otherwise equal types go to CopyImage and unequal ones to a
 * converter chosen once per call. That converter then runs over ranges of pixel indices, one for
 * the whole image or one for each row of the region.
 */
#include <cstdint>

#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/GreyFormulas.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/PluginTable.h"
#include "kivo/processing/detail/RegionClamp.h"

using namespace kivo::detail;

namespace {

// The grey formula is a type, so each instantiation of the loops has it fixed and tests no flag
// per pixel.
struct WeightedGrey {
  static std::uint8_t Of(int red, int green, int blue) { return WeightedGreyOf(red, green, blue); }
};

struct QuarterWeightGrey {
  static std::uint8_t Of(int red, int green, int blue) { return QuarterWeightGreyOf(red, green, blue); }
};

// Each converter writes the output pixels with index first to last - 1 of two
// images of plane size planeSize. The loops are plain and flat so that the
// compiler can vectorise them; a whole image is a single range.
using RangeConverter = void (*)(const std::uint8_t *in, std::uint8_t *out, int planeSize, int first, int last);

// The plane size is unnamed because no plane is involved; it is there only to fit RangeConverter.
template <typename Grey>
void InterleavedToGrey(const std::uint8_t *in, std::uint8_t *out, int, int first, int last) {
  for (int i = first; i < last; ++i) out[i] = Grey::Of(in[3 * i], in[3 * i + 1], in[3 * i + 2]);
}

// With planes of 12 pixels, pixel 5 is read from bytes 5, 17 and 29.
template <typename Grey>
void PlanarToGrey(const std::uint8_t *in, std::uint8_t *out, int planeSize, int first, int last) {
  const std::uint8_t *red = in;
  const std::uint8_t *green = in + planeSize;
  const std::uint8_t *blue = in + 2 * planeSize;
  for (int i = first; i < last; ++i) out[i] = Grey::Of(red[i], green[i], blue[i]);
}

// The two buffers must not overlap: with 12 pixels, writing pixel 0's green to byte 12 would
// destroy the red of pixel 4 before it is read.
void InterleavedToPlanar(const std::uint8_t *in, std::uint8_t *out, int planeSize, int first, int last) {
  std::uint8_t *red = out;
  std::uint8_t *green = out + planeSize;
  std::uint8_t *blue = out + 2 * planeSize;
  for (int i = first; i < last; ++i) {
    const std::uint8_t r = in[3 * i], g = in[3 * i + 1], b = in[3 * i + 2];
    red[i] = r;
    green[i] = g;
    blue[i] = b;
  }
}

void PlanarToInterleaved(const std::uint8_t *in, std::uint8_t *out, int planeSize, int first, int last) {
  const std::uint8_t *red = in;
  const std::uint8_t *green = in + planeSize;
  const std::uint8_t *blue = in + 2 * planeSize;
  for (int i = first; i < last; ++i) {
    const std::uint8_t r = red[i], g = green[i], b = blue[i];
    out[3 * i] = r;
    out[3 * i + 1] = g;
    out[3 * i + 2] = b;
  }
}

// Here too the output needs its own buffer, as pixel 0 already fills bytes 0 to 2, where grey
// pixels 1 and 2 would still be waiting.
void GreyToInterleaved(const std::uint8_t *in, std::uint8_t *out, int, int first, int last) {
  for (int i = first; i < last; ++i) {
    const std::uint8_t grey = in[i];
    out[3 * i] = grey;
    out[3 * i + 1] = grey;
    out[3 * i + 2] = grey;
  }
}

void GreyToPlanar(const std::uint8_t *in, std::uint8_t *out, int planeSize, int first, int last) {
  std::uint8_t *red = out;
  std::uint8_t *green = out + planeSize;
  std::uint8_t *blue = out + 2 * planeSize;
  for (int i = first; i < last; ++i) {
    const std::uint8_t grey = in[i];
    red[i] = grey;
    green[i] = grey;
    blue[i] = grey;
  }
}

// The converter for two unequal types, or null for a pair without one.
RangeConverter ConverterFor(std::int32_t from, std::int32_t to, bool approximateGray) {
  // approximateGray matters only for the two conversions from colour to grey; the others just move
  // or repeat bytes.
  if (from == eRGB24Interleaved && to == eGray8)
    return approximateGray ? InterleavedToGrey<QuarterWeightGrey> : InterleavedToGrey<WeightedGrey>;
  if (from == eRGB24Planar && to == eGray8)
    return approximateGray ? PlanarToGrey<QuarterWeightGrey> : PlanarToGrey<WeightedGrey>;
  if (from == eRGB24Interleaved && to == eRGB24Planar) return InterleavedToPlanar;
  if (from == eRGB24Planar && to == eRGB24Interleaved) return PlanarToInterleaved;
  if (from == eGray8 && to == eRGB24Interleaved) return GreyToInterleaved;
  if (from == eGray8 && to == eRGB24Planar) return GreyToPlanar;
  return nullptr;
}

// True only when an entry exists and returns nonzero; with no entry, or a zero return, the
// built-in code does the work.
bool PluginTook(const CRasterImage &input, CRasterImage &output, bool approximateGray, const RegionOfInterest *region) {
  const auto entry = PluginEntryAt<OptimizedConvertImageEntry>(ePluginConvertImage);
  return entry != nullptr && entry(&input, &output, approximateGray ? 1 : 0, region) != 0;
}

}  // namespace

void ImageProcessor::ConvertImage(const CRasterImage &input, CRasterImage &output, bool approximateGray,
                                  const RegionOfInterest *region) {
  // This comes before the size check, so the plugin receives images and region as the caller gave
  // them.
  if (PluginTook(input, output, approximateGray, region)) return;
  if (!SizesMatch(input, output, "ImageProcessor::ConvertImage")) return;
  if (input.type == output.type) {
    // ConverterFor has no entry for equal types. The true keeps a region at its own position in
    // the output, as the converters do.
    CopyImage(input, output, region, true);
    return;
  }
  const RangeConverter convert = ConverterFor(input.type, output.type, approximateGray);
  // A pair without a converter leaves the output as it was, and no message is printed here.
  if (convert == nullptr) return;

  const int w = input.width;
  // Serves both as the distance between colour planes and as the end of the whole-image range.
  const int planeSize = input.width * input.height;
  if (region == nullptr) {
    convert(input.pixels, output.pixels, planeSize, 0, planeSize);
    return;
  }
  const ClampedRegion r = ClampRegion(*region, input.width, input.height);
  if (r.empty) return;
  // Index of the region's first pixel, the same in both images. With w = 10, minX = 2, minY = 3
  // and a region 4 wide, the ranges are 32 to 35, then 42 to 45; output pixels outside them are
  // not written.
  const int start = r.minY * w + r.minX;
  for (int row = 0; row < r.Height(); ++row) {
    const int first = start + row * w;
    convert(input.pixels, output.pixels, planeSize, first, first + r.Width());
  }
}
