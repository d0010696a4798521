/*
 * Gathers a buffer in four separate 16-byte accumulators, 64 bytes a step, then folds them into
 * one number to which the leftover bytes are added singly.
 */
#include "bench/StreamingRead.h"
#include "kivo/processing/detail/Vectors_sse2.h"

namespace KivoBench::Sse2 {

unsigned StreamingRead(const unsigned char *data, std::size_t size) {
  __m128i a = _mm_setzero_si128(), b = a, c = a, d = a;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    a = _mm_or_si128(a, kivo::sse2::Load(data + i));
    b = _mm_or_si128(b, kivo::sse2::Load(data + i + 16));
    c = _mm_or_si128(c, kivo::sse2::Load(data + i + 32));
    d = _mm_or_si128(d, kivo::sse2::Load(data + i + 48));
  }
  const __m128i all = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
  unsigned result = static_cast<unsigned>(_mm_cvtsi128_si32(all)) | static_cast<unsigned>(_mm_movemask_epi8(all));
  // At most 63 bytes are left: of 100 bytes, the last 36.
  for (; i < size; ++i) result |= data[i];
  return result;
}

}  // namespace KivoBench::Sse2
