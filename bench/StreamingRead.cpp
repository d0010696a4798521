/*
 * Chooses the AVX2 or SSE2 loop at each call; the empty asm takes the result as input, so the
 * compiler has to compute it.
 */
#include "bench/StreamingRead.h"

#include "kivo/processing/detail/CpuFeatures.h"

namespace KivoBench {

unsigned StreamingRead(const unsigned char *data, std::size_t size) {
  const bool avx2 = kivo::ProcessorFeatures().avx2;
  const unsigned result = avx2 ? Avx2::StreamingRead(data, size) : Sse2::StreamingRead(data, size);
  asm volatile("" ::"r"(result));
  return result;
}

const char *StreamingReadLoads() {
  return kivo::ProcessorFeatures().avx2 ? "32-byte AVX2 loads" : "16-byte SSE2 loads";
}

}  // namespace KivoBench
