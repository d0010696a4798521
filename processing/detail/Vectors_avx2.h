#pragma once
// The small vector steps that the AVX2 kernels share, for files compiled for
// AVX2 or a wider set. Always inlined, so that no copy of them exists out of
// line: a copy that the linker kept from a file compiled for a wider set
// would run that set's instructions on a processor without them.

#include <immintrin.h>

namespace kivo::avx2 {

inline constexpr int kLanes = 32;

[[gnu::always_inline]] inline __m256i Load(const void *at) {
  return _mm256_loadu_si256(static_cast<const __m256i *>(at));
}

[[gnu::always_inline]] inline void Store(void *at, __m256i value) {
  _mm256_storeu_si256(static_cast<__m256i *>(at), value);
}

// 255 where value is nonzero, 0 where it is zero.
[[gnu::always_inline]] inline __m256i Nonzero(__m256i value) {
  return _mm256_andnot_si256(_mm256_cmpeq_epi8(value, _mm256_setzero_si256()), _mm256_set1_epi8(-1));
}

// 255 where value >= threshold, as unsigned bytes: max(value, threshold) is
// value itself.
[[gnu::always_inline]] inline __m256i AtLeast(__m256i value, __m256i threshold) {
  return _mm256_cmpeq_epi8(_mm256_max_epu8(value, threshold), value);
}

// The erosion combines bytes by their minimum (zero as soon as one is zero),
// the dilation by OR (nonzero as soon as one is nonzero).
template <bool kErosion>
[[gnu::always_inline]] inline __m256i Combine(__m256i a, __m256i b) {
  if constexpr (kErosion)
    return _mm256_min_epu8(a, b);
  else
    return _mm256_or_si256(a, b);
}

}  // namespace kivo::avx2
