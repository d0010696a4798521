#include "bench/StreamingRead.h"

namespace KivoBench {

namespace {

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

unsigned StreamingRead(const unsigned char *data, std::size_t size) {
  static const bool avx2 = HasAvx2();
  const unsigned result = avx2 ? Avx2::StreamingRead(data, size) : Sse2::StreamingRead(data, size);
  asm volatile("" ::"r"(result));
  return result;
}

const char *StreamingReadLoads() { return HasAvx2() ? "32-byte AVX2 loads" : "16-byte SSE2 loads"; }

}  // namespace KivoBench
