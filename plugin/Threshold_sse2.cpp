/*
 * Writes 255 where an input byte is at least the threshold and 0 elsewhere. Blocks of 64 bytes go
 * first, then blocks of 16, and the scalar kernel takes the rest.
 */
#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoPlugin::Sse2 {

using kivo::sse2::AtLeast;
using kivo::sse2::Load;
using kivo::sse2::Store;

void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold) {
  const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
  int i = 0;
  // Each block is loaded before it is stored, so the output may be the input.
  for (; i + 64 <= count; i += 64) {
    const __m128i a = Load(input + i);
    const __m128i b = Load(input + i + 16);
    const __m128i c = Load(input + i + 32);
    const __m128i d = Load(input + i + 48);
    Store(output + i, AtLeast(a, t));
    Store(output + i + 16, AtLeast(b, t));
    Store(output + i + 32, AtLeast(c, t));
    Store(output + i + 48, AtLeast(d, t));
  }
  for (; i + 16 <= count; i += 16) Store(output + i, AtLeast(Load(input + i), t));
  // With count 100, one round of 64 and two of 16 leave 4 bytes.
  Scalar::Threshold(input + i, output + i, count - i, threshold);
}

}  // namespace KivoPlugin::Sse2
