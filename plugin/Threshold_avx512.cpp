#include <immintrin.h>

#include "kivo/plugin/Kernels.h"
#include "kivo/processing/detail/Vectors_avx512.h"

namespace KivoPlugin::Avx512 {

using namespace kivo::avx512;

// Each block is loaded before it is stored, so the output may be the input.
// The last block loads and stores only the bytes of the image: masked-out
// bytes are neither read nor written.
void Threshold(const std::uint8_t *input, std::uint8_t *output, int count, std::uint8_t threshold) {
  const __m512i t = _mm512_set1_epi8(static_cast<char>(threshold));
  int i = 0;
  for (; i + 64 <= count; i += 64) _mm512_storeu_si512(output + i, AtLeast(_mm512_loadu_si512(input + i), t));
  if (i == count) return;
  const __mmask64 rest = FirstBytes(count - i);
  _mm512_mask_storeu_epi8(output + i, rest, AtLeast(_mm512_maskz_loadu_epi8(rest, input + i), t));
}

}  // namespace KivoPlugin::Avx512
