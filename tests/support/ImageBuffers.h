#pragma once
// Whole buffers of image records as tests and benchmarks see them: their
// size, snapshots of every byte, uniform images, records over a borrowed
// buffer, and how an operation's output shares its input's buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kivo/image/RasterImage.h"

namespace kivotest {

// Byte count of the whole buffer of an image made by the sizing constructor,
// the extra byte after the pixel data included.
std::size_t BufferSize(const CRasterImage &image);

// Every byte of the buffer, the extra one included, so that a comparison also
// catches a write one byte past the pixel data.
std::vector<std::uint8_t> Snapshot(const CRasterImage &image);

// The pixel bytes alone, without the extra byte; none for a record without pixels.
std::vector<std::uint8_t> PixelBytes(const CRasterImage &image);

// An image whose every byte, the extra one included, is fill.
std::unique_ptr<CRasterImage> FilledImage(int width, int height, std::uint8_t fill, ImageType type = eGray8);

// True when every byte of the buffer, the extra one included, is value.
bool BufferIsAll(const CRasterImage &image, std::uint8_t value);

// Makes record describe a buffer that belongs to someone else.
void Borrow(CRasterImage &record, std::uint8_t *pixels, int width, int height, ImageType type);

// How an operation's output relates to its input.
enum class Sharing {
  eSeparate,      // an image of its own
  eSameRecord,    // the input record itself
  eSharedBuffer,  // another record over the input's buffer
};

const char *NameOf(Sharing sharing);

inline constexpr Sharing kAllSharings[] = {Sharing::eSeparate, Sharing::eSameRecord, Sharing::eSharedBuffer};

}  // namespace kivotest
