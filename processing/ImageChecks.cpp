/*
 * Decides whether images, regions and parameters may enter an operation, and prints one error line
 * naming that operation when they may not. The checks of an image pair first put both images
 * through IsUsableImage, then compare what the operation depends on, so a broken image and a mere
 * mismatch give the same message. No state is kept; the result tells the caller whether to go on.
 */
#include "kivo/processing/detail/ImageChecks.h"

#include "kivo/image/detail/MessageSink.h"

namespace kivo::detail {

namespace {

// Every buffer carries one byte beyond its pixels, and its whole byte count
// must fit in 31 bits.
constexpr std::int64_t kLargestPixelBytes = std::int64_t{INT32_MAX} - 1;

bool IsKnownType(std::int32_t type) { return BytesPerPixelOf(type) != 0; }

// Returns false so that a failing check can print and return in one statement.
bool PrintImageMismatch(const char *operation) {
  PrintMessage("error: input and output image do not match for %s", operation);
  return false;
}

bool PrintNotGrey(const char *operation) {
  PrintMessage("error: input image is not grey for %s", operation);
  return false;
}

}  // namespace

// The first factor is widened so that the whole product is computed in 64 bits. Nothing is
// validated here.
std::int64_t PixelBytesOf(const CRasterImage &image) {
  return std::int64_t{image.bytesPerPixel} * image.width * image.height;
}

// A width or height of 0 passes, but null pixels fail even then.
bool IsUsableImage(const CRasterImage &image) {
  if (image.pixels == nullptr || image.width < 0 || image.height < 0) return false;
  // An unknown type has no expected pixel size to compare with, so it gets through here with any
  // size that passes the limits below.
  if (IsKnownType(image.type) && image.bytesPerPixel != BytesPerPixelOf(image.type)) return false;
  // Checked in two steps, so that the product itself cannot overflow.
  const std::int64_t planeSize = std::int64_t{image.width} * image.height;
  // The plane limit must be tested first: it keeps the second product within 64 bits.
  return planeSize <= kLargestPixelBytes && image.bytesPerPixel >= 0 &&
         planeSize * image.bytesPerPixel <= kLargestPixelBytes;
}

// Types are not compared, so images of different types pass if their sizes agree.
bool SizesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation) {
  if (IsUsableImage(input) && IsUsableImage(output) && input.width == output.width && input.height == output.height)
    return true;
  return PrintImageMismatch(operation);
}

bool LayoutsMatch(const CRasterImage &input, const CRasterImage &output, const char *operation) {
  if (IsUsableImage(input) && IsUsableImage(output) && input.IsCompatible(output)) return true;
  return PrintImageMismatch(operation);
}

bool GreyImagesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation) {
  if (IsUsableImage(input) && IsUsableImage(output) && input.IsCompatible(output) && input.type == eGray8) return true;
  return PrintImageMismatch(operation);
}

// Input may be of any known type. Equal pixel pointers are refused, so the operation cannot run in
// place.
bool GreyOutputFits(const CRasterImage &input, const CRasterImage &output, const char *operation) {
  if (IsUsableImage(input) && IsUsableImage(output) && IsKnownType(input.type) && output.type == eGray8 &&
      input.width == output.width && input.height == output.height && input.pixels != output.pixels)
    return true;
  return PrintImageMismatch(operation);
}

bool RegionFitsOutput(const RegionOfInterest &region, const CRasterImage &input, const CRasterImage &output,
                      const char *operation) {
  // The region's size from its own bounds, in 64 bits: bounds at the ends of
  // the int range must not overflow.
  const std::int64_t regionWidth = std::int64_t{region.maxX} - region.minX + 1;
  // Both bounds are inclusive: minY 10 and maxY 19 give 10 rows. Whether the region lies inside
  // the input is not tested here; RegionInsideImage does that.
  const std::int64_t regionHeight = std::int64_t{region.maxY} - region.minY + 1;
  if (IsUsableImage(input) && IsUsableImage(output) && regionWidth == output.width && regionHeight == output.height &&
      input.type == output.type)
    return true;
  PrintMessage("error: ROI and output image do not match for %s", operation);
  return false;
}

bool RegionInsideImage(const RegionOfInterest &region, const CRasterImage &image, const char *operation) {
  // A size of 0 leaves no valid value, so an empty image rejects every region.
  auto inside = [](int value, int size) { return value >= 0 && value <= size - 1; };
  if (inside(region.minX, image.width) && inside(region.maxX, image.width) && inside(region.minY, image.height) &&
      inside(region.maxY, image.height))
    return true;
  PrintMessage("error: ROI is out of image in %s", operation);
  return false;
}

// 256 is accepted although no byte reaches it; IsoDataLevelOfHistogram returns it for an empty
// histogram.
bool ThresholdLevelAccepted(int level, const char *operation) {
  if (level >= 0 && level <= 256) return true;
  PrintMessage("error: threshold level is out of range for %s", operation);
  return false;
}

bool MaskSizeAccepted(int maskSize, const char *operation) {
  if (maskSize >= 2) return true;
  PrintMessage("error: mask size is too small for %s", operation);
  return false;
}

// Looser than UsableGreyInput: null pixels pass when the image is empty, and the byte limits are
// not tested.
bool GreyInputAccepted(const CRasterImage &image, const char *operation) {
  if (image.type == eGray8 && (image.pixels != nullptr || image.width <= 0 || image.height <= 0)) return true;
  return PrintNotGrey(operation);
}

bool UsableGreyInput(const CRasterImage &image, const char *operation) {
  if (image.type == eGray8 && IsUsableImage(image)) return true;
  return PrintNotGrey(operation);
}

bool ParametersValid(bool valid, const char *operation) {
  if (!valid) PrintMessage("error: parameters are not valid for %s", operation);
  return valid;
}

}  // namespace kivo::detail
