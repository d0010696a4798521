#include "kivo/gui/win32/DibPixels.h"

#include <cstring>

namespace {

// Writes one pure blue pixel, or nothing when (x, y) lies outside the picture.
void PutBlue(unsigned char *bits, int width, int height, std::int64_t stride, std::int64_t x, std::int64_t y) {
  if (x < 0 || x >= width || y < 0 || y >= height) return;
  unsigned char *pixel = bits + (height - 1 - y) * stride + 3 * x;
  pixel[0] = 255;
  pixel[1] = 0;
  pixel[2] = 0;
}

}  // namespace

std::int64_t DibStride(std::int32_t width) {
  if (width <= 0) return 0;
  return (3 * static_cast<std::int64_t>(width) + 3) / 4 * 4;
}

std::int64_t DibSize(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return DibStride(width) * height;
}

void ConvertToDib(const CRasterImage &image, unsigned char *dib) {
  if (image.pixels == nullptr || dib == nullptr || image.width <= 0 || image.height <= 0) return;
  const std::int64_t stride = DibStride(image.width);
  const std::size_t width = static_cast<std::size_t>(image.width);
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = grey ? width : 3 * width;
  for (std::int32_t y = 0; y < image.height; ++y) {
    const unsigned char *source = image.pixels + static_cast<std::size_t>(y) * sourceRow;
    unsigned char *target = dib + (static_cast<std::int64_t>(image.height) - 1 - y) * stride;
    ConvertDibRowScalar(source, target, width, grey);
  }
}

void ConvertDibRowScalar(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  if (grey) {
    for (std::size_t x = 0; x < width; ++x) target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = source[x];
  } else {
    for (std::size_t x = 0; x < width; ++x) {
      target[3 * x] = source[3 * x + 2];
      target[3 * x + 1] = source[3 * x + 1];
      target[3 * x + 2] = source[3 * x];
    }
  }
}

bool UpdateRowScalar(const unsigned char *source, unsigned char *saved, std::size_t n) {
  if (std::memcmp(source, saved, n) == 0) return false;
  std::memcpy(saved, source, n);
  return true;
}

DibRowKernels FastestDibRowKernels() {
#if defined(__i386__) || defined(__x86_64__)
  if (__builtin_cpu_supports("sse2")) return {ConvertDibRowSse2, UpdateRowSse2};
#endif
  return {ConvertDibRowScalar, UpdateRowScalar};
}

void DrawSelectionFrame(unsigned char *bits, int width, int height, int minX, int minY, int maxX, int maxY) {
  if (bits == nullptr || width <= 0 || height <= 0) return;
  if (maxX >= width) maxX = width - 1;
  if (maxY >= height) maxY = height - 1;
  const std::int64_t stride = DibStride(width);
  // Bounds in 64 bits, so that extreme coordinates cannot overflow; only the
  // part of each edge that lies in the picture is visited.
  const std::int64_t right = static_cast<std::int64_t>(maxX) - 1;
  const std::int64_t bottom = static_cast<std::int64_t>(maxY) - 1;
  for (std::int64_t x = minX < 0 ? 0 : minX; x <= right; ++x) {
    PutBlue(bits, width, height, stride, x, minY);
    PutBlue(bits, width, height, stride, x, bottom);
  }
  const std::int64_t top = static_cast<std::int64_t>(minY) + 1;
  for (std::int64_t y = top < 0 ? 0 : top; y <= bottom; ++y) {
    PutBlue(bits, width, height, stride, minX, y);
    PutBlue(bits, width, height, stride, right, y);
  }
}
