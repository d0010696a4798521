/*
 * Converts raster images to bottom-up 24-bit bitmaps, finds rows that changed and draws the
 * selection outline. The whole-image conversion uses the scalar kernel; a caller that works row by
 * row gets a matched pair of kernels for its processor instead. Both conversion and outline derive
 * the row length from the width, so they must be given the bitmap's own width.
 */
#include "kivo/gui/win32/DibPixels.h"

#include <cstring>

#include "kivo/gui/SelectionFrame.h"
#include "kivo/processing/detail/CpuFeatures.h"

using namespace kivo::detail;

namespace kivo::detail {

std::int64_t DibStride(std::int32_t width) {
  if (width <= 0) return 0;
  // Widened before the multiplication, so a large width cannot overflow. Width 5 has 15 bytes: (15
  // + 3) / 4 * 4 = 16, one byte of padding.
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
    // With height 3, picture row 0 lands at 2 * stride. The padding after each row is not written.
    unsigned char *target = dib + (static_cast<std::int64_t>(image.height) - 1 - y) * stride;
    ConvertDibRowScalar(source, target, width, grey);
  }
}

void ConvertDibRowScalar(const unsigned char *source, unsigned char *target, std::size_t width, bool grey) {
  if (grey) {
    for (std::size_t x = 0; x < width; ++x) target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = source[x];
  } else {
    for (std::size_t x = 0; x < width; ++x) {
      // Source and target must not be the same row: this store would overwrite the red byte that
      // is read last.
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

// Not inline: the kernels that call it are compiled for different
// instruction sets, and the linker would keep one of their copies for all.
void ConvertRestOfDibRow(const unsigned char *source, unsigned char *target, std::size_t width, bool grey,
                         std::size_t done, DibRowConverter next) {
  // Grey source advances one byte per pixel, the target always three: with 96 grey pixels done,
  // source moves 96 bytes and target 288.
  next(source + (grey ? done : 3 * done), target + 3 * done, width - done, grey);
}

DibRowKernels FastestDibRowKernels() {
#if defined(__i386__) || defined(__x86_64__)
  // Widest first, as the first match wins. The AVX-512 and AVX2 kernels pass their row ends to the
  // next narrower one, so the processor must run that one too.
  const kivo::CpuFeatures &processor = kivo::ProcessorFeatures();
  if (processor.avx512) return {ConvertDibRowAvx512, UpdateRowSse2};
  if (processor.avx2) return {ConvertDibRowAvx2, UpdateRowSse2};
  if (processor.ssse3) return {ConvertDibRowSsse3, UpdateRowSse2};
  if (processor.sse2) return {ConvertDibRowSse2, UpdateRowSse2};
#endif
  return {ConvertDibRowScalar, UpdateRowScalar};
}

}  // namespace kivo::detail

void DrawSelectionFrame(unsigned char *bits, int width, int height, int minX, int minY, int maxX, int maxY) {
  if (bits == nullptr) return;
  const std::int64_t stride = DibStride(width);
  ForEachSelectionFramePixel(width, height, minX, minY, maxX, maxY, [&](int x, int y) {
    unsigned char *pixel =
        bits + (height - 1 - static_cast<std::int64_t>(y)) * stride + 3 * static_cast<std::int64_t>(x);
    pixel[0] = 255;  // pure blue
    pixel[1] = 0;
    pixel[2] = 0;
  });
}
