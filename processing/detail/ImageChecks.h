#pragma once
// The checks that the operations make before they write anything, and the
// one place that prints their error lines, so that the texts cannot drift
// apart. Each check that fails prints its line for the named operation and
// returns false.

#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// A record the operations can work on: it has pixels, its width and height
// are not negative, its bytesPerPixel is that of its type (a type outside the
// three has no layout, and no operation writes one), and its byte count fits
// the data model's 31 bits. Records left by a failed load, or filled in by
// hand, fail here instead of sending an operation past their buffer.
bool IsUsableImage(const CRasterImage &image);

// bytesPerPixel * width * height of a usable image, computed without overflow.
std::int64_t PixelBytesOf(const CRasterImage &image);

// Both images usable, of equal width and height.
bool SizesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation);
// Both images usable, of equal width, height and type.
bool LayoutsMatch(const CRasterImage &input, const CRasterImage &output, const char *operation);
// Both images usable, of equal width and height, and both eGray8.
bool GreyImagesMatch(const CRasterImage &input, const CRasterImage &output, const char *operation);

// A grey output for a whole-image pass over any input type: both images
// usable, of equal width and height, output eGray8, input of a known type,
// and the two buffers apart.
bool GreyOutputFits(const CRasterImage &input, const CRasterImage &output, const char *operation);

// A cut-out copy: both images usable, the region's size (from its own bounds)
// that of output and the types equal; prints the ROI mismatch line otherwise.
bool RegionFitsOutput(const RegionOfInterest &region, const CRasterImage &input, const CRasterImage &output,
                      const char *operation);
// Every bound of the region inside image; prints the ROI out-of-image line.
bool RegionInsideImage(const RegionOfInterest &region, const CRasterImage &image, const char *operation);

// A level for the >= rule in 0..256 (256 sets no pixel); prints the level line
// otherwise.
bool ThresholdLevelAccepted(int level, const char *operation);

// A mask size of at least 2; prints the mask-size line otherwise.
bool MaskSizeAccepted(int maskSize, const char *operation);

// An eGray8 image whose pixels can be read (an empty one needs none); prints
// the not-grey line otherwise.
bool GreyInputAccepted(const CRasterImage &image, const char *operation);
// A usable eGray8 image (IsUsableImage); prints the not-grey line otherwise.
bool UsableGreyInput(const CRasterImage &image, const char *operation);

// Prints the invalid-parameters line when valid is false; returns valid.
bool ParametersValid(bool valid, const char *operation);

}  // namespace kivo::detail
