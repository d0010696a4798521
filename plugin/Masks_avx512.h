#pragma once
// Byte masks of the AVX-512 kernels, which take the ends of their rows with
// masked loads and stores. Only the *_avx512.cpp files include this.

#include <immintrin.h>

namespace KivoPlugin::Avx512 {

inline constexpr int kLanes = 64;

// The first count bytes of a vector (none below 0, all of them from 64 on).
inline __mmask64 FirstBytes(int count) {
  return count <= 0 ? 0 : count >= kLanes ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

}  // namespace KivoPlugin::Avx512
