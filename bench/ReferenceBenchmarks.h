#pragma once
// What the frame costs before any computing: the streaming floor (reading
// the colour frame once with the widest vector loads) and a memcpy of it.

#include <cstddef>
#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

// An OR of every byte of [data, data + size), read once with 32-byte loads
// when the processor has AVX2, else 16-byte loads; the result keeps the
// loads from being optimised away.
unsigned StreamingRead(const unsigned char *data, std::size_t size);
const char *StreamingReadLoads();

namespace Sse2 {
unsigned StreamingRead(const unsigned char *data, std::size_t size);
}
namespace Avx2 {
unsigned StreamingRead(const unsigned char *data, std::size_t size);
}

void RegisterReferenceBenchmarks(std::vector<BenchFrame> &frames);

}  // namespace KivoBench
