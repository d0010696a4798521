#pragma once
// Reading a buffer once as fast as the processor can: an OR of every byte,
// with 32-byte loads when the processor has AVX2, else 16-byte loads; the
// result keeps the loads from being optimised away.

#include <cstddef>

namespace KivoBench {

unsigned StreamingRead(const unsigned char *data, std::size_t size);
const char *StreamingReadLoads();

namespace Sse2 {
unsigned StreamingRead(const unsigned char *data, std::size_t size);
}
namespace Avx2 {
unsigned StreamingRead(const unsigned char *data, std::size_t size);
}

}  // namespace KivoBench
