/*
 * Manages the pixel buffer of an image record: constructors set the layout and may allocate, and
 * FreePixels releases. ownsPixels decides whether a buffer is deleted or merely forgotten.
 */
#include "kivo/image/RasterImage.h"

#include <cstdint>
#include <new>

CRasterImage::CRasterImage()
    : width(0), height(0), bytesPerPixel(0), pixels(nullptr), type(eGray8), ownsPixels(false) {}

CRasterImage::CRasterImage(int width, int height, ImageType type, bool headerOnly)
    : width(width),
      height(height),
      bytesPerPixel(BytesPerPixelOf(type)),
      pixels(nullptr),
      type(type),
      ownsPixels(false) {
  if (!headerOnly && bytesPerPixel != 0) AllocatePixels();
}

CRasterImage::CRasterImage(const CRasterImage &other, bool headerOnly)
    : width(other.width),
      height(other.height),
      bytesPerPixel(other.bytesPerPixel),
      pixels(nullptr),
      type(other.type),
      ownsPixels(false) {
  if (!headerOnly) AllocatePixels();
}

CRasterImage::~CRasterImage() { FreePixels(); }

// Overwrites pixels without freeing, so call it only when no buffer is held; the readers call
// FreePixels first.
void CRasterImage::AllocatePixels() {
  // One byte more than the pixels need. Sizes are computed in 64 bits so that
  // a negative or overflowing layout is refused instead of wrapping around.
  const std::int64_t count = std::int64_t{bytesPerPixel} * width * height;
  // Each sign is tested because two negatives give a positive count: -2 x -3 at 1 byte is 6. The
  // largest accepted count is 2147483646.
  if (bytesPerPixel < 0 || width < 0 || height < 0 || count > INT32_MAX - 1) throw std::bad_alloc();
  pixels = new unsigned char[static_cast<std::size_t>(count) + 1];
  ownsPixels = true;
}

// Resetting both fields makes a second call harmless.
void CRasterImage::FreePixels() {
  if (pixels == nullptr) return;
  if (ownsPixels) delete[] pixels;
  pixels = nullptr;
  ownsPixels = false;
}

bool CRasterImage::IsCompatible(const CRasterImage &other) const {
  return width == other.width && height == other.height && type == other.type;
}
