/*
 * Helpers that let image tests fill, copy and compare whole pixel buffers, counting one byte
 * beyond the pixels so that a stray write there shows up too.
 */
#include "tests/support/ImageBuffers.h"

#include <algorithm>
#include <cstring>

namespace kivotest {

// A 7x5 grey image gives 36, its 35 pixels and the extra byte. The cast comes first so that the
// product is formed in size_t.
std::size_t BufferSize(const CRasterImage &image) {
  return static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height + 1;
}

std::vector<std::uint8_t> Snapshot(const CRasterImage &image) {
  return {image.pixels, image.pixels + BufferSize(image)};
}

// Leaves out the extra byte, and gives an empty vector for an image without pixels, which Snapshot
// does not accept.
std::vector<std::uint8_t> PixelBytes(const CRasterImage &image) {
  if (image.pixels == nullptr) return {};
  return {image.pixels, image.pixels + BufferSize(image) - 1};
}

std::unique_ptr<CRasterImage> FilledImage(int width, int height, std::uint8_t fill, ImageType type) {
  auto image = std::make_unique<CRasterImage>(width, height, type);
  std::memset(image->pixels, fill, BufferSize(*image));
  return image;
}

bool BufferIsAll(const CRasterImage &image, std::uint8_t value) {
  return std::all_of(image.pixels, image.pixels + BufferSize(image), [value](std::uint8_t v) { return v == value; });
}

// The caller keeps ownership of pixels. The record must not own a buffer on entry, as its old
// pointer is overwritten without being freed.
void Borrow(CRasterImage &record, std::uint8_t *pixels, int width, int height, ImageType type) {
  record.width = width;
  record.height = height;
  record.type = type;
  record.bytesPerPixel = type == eGray8 ? 1 : 3;
  record.pixels = pixels;
  record.ownsPixels = false;
}

const char *NameOf(Sharing sharing) {
  switch (sharing) {
    case Sharing::eSeparate:
      return "separate";
    case Sharing::eSameRecord:
      return "same record";
    case Sharing::eSharedBuffer:
      return "shared buffer";
  }
  return "?";
}

}  // namespace kivotest
