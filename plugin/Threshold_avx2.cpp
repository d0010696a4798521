/*
 * Writes 255 where an input byte is at least the threshold and 0 elsewhere. Blocks of 128 bytes go
 * first, then blocks of 32, and the scalar kernel takes the rest.
 */
#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx2.h"

namespace KivoPlugin::Avx2 {

using kivo::avx2::AtLeast;
using kivo::avx2::Load;
using kivo::avx2::Store;

void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold) {
  const __m256i t = _mm256_set1_epi8(static_cast<char>(threshold));
  int i = 0;
  // Each block is loaded before it is stored, so the output may be the input.
  for (; i + 128 <= count; i += 128) {
    const __m256i a = Load(input + i);
    const __m256i b = Load(input + i + 32);
    const __m256i c = Load(input + i + 64);
    const __m256i d = Load(input + i + 96);
    Store(output + i, AtLeast(a, t));
    Store(output + i + 32, AtLeast(b, t));
    Store(output + i + 64, AtLeast(c, t));
    Store(output + i + 96, AtLeast(d, t));
  }
  for (; i + 32 <= count; i += 32) Store(output + i, AtLeast(Load(input + i), t));
  // With count 200, one round of 128 and two of 32 leave 8 bytes.
  Scalar::Threshold(input + i, output + i, count - i, threshold);
}

}  // namespace KivoPlugin::Avx2
