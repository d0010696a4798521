#include "kivo/gui/gtk/SurfacePixels.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "kivo/gui/SelectionFrame.h"

namespace {

constexpr std::uint32_t kPureBlue = 0x000000FF;

std::uint32_t *RowOf(unsigned char *pixels, std::int32_t stride, std::int64_t y) {
  return reinterpret_cast<std::uint32_t *>(pixels + y * stride);
}

// One row of red, green, blue triples into blue, green, red, unused bytes.
void ConvertColourRowScalar(const unsigned char *source, std::uint32_t *target, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x)
    target[x] = (std::uint32_t{source[3 * x]} << 16) | (std::uint32_t{source[3 * x + 1]} << 8) | source[3 * x + 2];
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per byte shuffle: 16 bytes are loaded for the 12 of four
// triples, so the last pixels of the row, whose load would reach past the
// row, are left to the scalar loop.
__attribute__((target("ssse3"))) void ConvertColourRowSsse3(const unsigned char *source, std::uint32_t *target,
                                                            std::size_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  std::size_t x = 0;
  for (; x + 6 <= width; x += 4) {
    const __m128i triples = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(target + x), _mm_shuffle_epi8(triples, order));
  }
  ConvertColourRowScalar(source + 3 * x, target + x, width - x);
}

void ConvertColourRow(const unsigned char *source, std::uint32_t *target, std::size_t width) {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3)
    ConvertColourRowSsse3(source, target, width);
  else
    ConvertColourRowScalar(source, target, width);
}
#else
void ConvertColourRow(const unsigned char *source, std::uint32_t *target, std::size_t width) {
  ConvertColourRowScalar(source, target, width);
}
#endif

}  // namespace

void ConvertToSurface(const CRasterImage &image, unsigned char *pixels, std::int32_t stride) {
  if (image.pixels == nullptr || pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const bool grey = image.type == eGray8;
  const std::size_t sourceRow = grey ? width : 3 * width;
  for (std::int32_t y = 0; y < image.height; ++y) {
    const unsigned char *source = image.pixels + static_cast<std::size_t>(y) * sourceRow;
    std::uint32_t *target = RowOf(pixels, stride, y);
    if (grey) {
      for (std::size_t x = 0; x < width; ++x) target[x] = source[x] * 0x00010101u;
    } else {
      ConvertColourRow(source, target, width);
    }
  }
}

void DrawSelectionFrame(unsigned char *pixels, std::int32_t stride, int width, int height, int minX, int minY, int maxX,
                        int maxY) {
  if (pixels == nullptr) return;
  ForEachSelectionFramePixel(width, height, minX, minY, maxX, maxY,
                             [&](int x, int y) { RowOf(pixels, stride, y)[x] = kPureBlue; });
}
