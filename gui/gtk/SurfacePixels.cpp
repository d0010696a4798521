/*
 * Fills a cairo surface from a raster image and draws the selection outline into the same buffer.
 * Grey rows are widened here, while colour rows go through a converter picked by processor
 * features. The outline overwrites converted pixels, so it has to be drawn after the conversion.
 */
#include "kivo/gui/gtk/SurfacePixels.h"

#include "kivo/gui/SelectionFrame.h"
#include "kivo/processing/detail/CpuFeatures.h"

using namespace kivo::detail;

namespace kivo::detail {

namespace {

constexpr std::uint32_t kPureBlue = 0x000000FF;

std::uint32_t *RowOf(unsigned char *pixels, std::int32_t stride, std::int64_t y) {
  // The product is taken in 64 bits, so a tall surface cannot overflow it. The stride must be a
  // multiple of 4 to keep each row's words aligned.
  return reinterpret_cast<std::uint32_t *>(pixels + y * stride);
}

SurfaceRowConverter FastestSurfaceRowConverter() {
#if defined(__x86_64__) || defined(__i386__)
  if (kivo::ProcessorFeatures().ssse3) return ConvertSurfaceRowSsse3;
#endif
  return ConvertSurfaceRowScalar;
}

}  // namespace

void ConvertSurfaceRowScalar(const unsigned char *source, std::uint32_t *target, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x)
    target[x] = (std::uint32_t{source[3 * x]} << 16) | (std::uint32_t{source[3 * x + 1]} << 8) | source[3 * x + 2];
}

void ConvertToSurface(const CRasterImage &image, unsigned char *pixels, std::int32_t stride) {
  if (image.pixels == nullptr || pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = grey ? width : 3 * width;
  // Chosen once, by the first call that gets this far, and reused by later calls.
  static const SurfaceRowConverter convert = FastestSurfaceRowConverter();
  for (std::int32_t y = 0; y < image.height; ++y) {
    const unsigned char *source = image.pixels + static_cast<std::size_t>(y) * sourceRow;
    std::uint32_t *target = RowOf(pixels, stride, y);
    if (grey) {
      // The product copies the byte into three places: 0x80 becomes 0x00808080.
      for (std::size_t x = 0; x < width; ++x) target[x] = source[x] * 0x00010101u;
    } else {
      convert(source, target, width);
    }
  }
}

}  // namespace kivo::detail

void DrawSelectionFrame(unsigned char *pixels, std::int32_t stride, int width, int height, int minX, int minY, int maxX,
                        int maxY) {
  if (pixels == nullptr) return;
  ForEachSelectionFramePixel(width, height, minX, minY, maxX, maxY,
                             [&](int x, int y) { RowOf(pixels, stride, y)[x] = kPureBlue; });
}
