// The SSSE3 twin of the scalar surface row; the caller chooses it only when
// the processor has SSSE3.

#include "kivo/gui/gtk/SurfacePixels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <tmmintrin.h>

#include "kivo/processing/detail/Vectors_sse2.h"

namespace kivo::detail {

// Four pixels per byte shuffle: 16 bytes are loaded for the 12 of four
// triples, so the last pixels of the row, whose load would reach past the
// row, are left to the scalar loop.
void ConvertSurfaceRowSsse3(const unsigned char *source, std::uint32_t *target, std::size_t width) {
  using namespace kivo::sse2;
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  std::size_t x = 0;
  for (; x + 6 <= width; x += 4) Store(target + x, _mm_shuffle_epi8(Load(source + 3 * x), order));
  ConvertSurfaceRowScalar(source + 3 * x, target + x, width - x);
}

}  // namespace kivo::detail

#endif
