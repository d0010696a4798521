#pragma once
// The small vector steps that the AVX-512 kernels share (foundation, byte and
// word instructions), for files compiled for that set. Always inlined, so
// that no copy of them exists out of line: a copy that the linker kept from a
// file compiled for a wider set would run that set's instructions on a
// processor without them.

#include <immintrin.h>

namespace kivo::avx512 {

inline constexpr int kLanes = 64;

[[gnu::always_inline]] inline __m512i Load(const void *at) { return _mm512_loadu_si512(at); }

[[gnu::always_inline]] inline void Store(void *at, __m512i value) { _mm512_storeu_si512(at, value); }

// The first count bytes of a vector (none below 0, all of them from 64 on),
// for the masked loads and stores that take the ends of rows.
[[gnu::always_inline]] inline __mmask64 FirstBytes(int count) {
  return count <= 0 ? 0 : count >= kLanes ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

// 255 where value >= threshold, as unsigned bytes.
[[gnu::always_inline]] inline __m512i AtLeast(__m512i value, __m512i threshold) {
  return _mm512_movm_epi8(_mm512_cmpge_epu8_mask(value, threshold));
}

// The erosion combines bytes by their minimum (zero as soon as one is zero),
// the dilation by OR (nonzero as soon as one is nonzero).
template <bool kErosion>
[[gnu::always_inline]] inline __m512i Combine(__m512i a, __m512i b) {
  if constexpr (kErosion)
    return _mm512_min_epu8(a, b);
  else
    return _mm512_or_si512(a, b);
}

}  // namespace kivo::avx512
