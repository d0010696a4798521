/*
 * Gathers a buffer in four separate 32-byte accumulators, so that no load's OR waits for the one
 * just before it, then folds them into one number.
 */
#include "bench/StreamingRead.h"
#include "kivo/processing/detail/Vectors_avx2.h"

namespace KivoBench::Avx2 {

unsigned StreamingRead(const unsigned char *data, std::size_t size) {
  __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
  std::size_t i = 0;
  for (; i + 128 <= size; i += 128) {
    a = _mm256_or_si256(a, kivo::avx2::Load(data + i));
    b = _mm256_or_si256(b, kivo::avx2::Load(data + i + 32));
    c = _mm256_or_si256(c, kivo::avx2::Load(data + i + 64));
    d = _mm256_or_si256(d, kivo::avx2::Load(data + i + 96));
  }
  const __m256i all = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
  unsigned result =
      static_cast<unsigned>(_mm256_movemask_epi8(all)) | static_cast<unsigned>(_mm256_extract_epi32(all, 0));
  // The tail of fewer than 128 bytes: of 200 bytes, the last 72.
  for (; i < size; ++i) result |= data[i];
  return result;
}

}  // namespace KivoBench::Avx2
