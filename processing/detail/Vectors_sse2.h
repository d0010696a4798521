#pragma once
// The small vector steps that the SSE2 kernels share, for files compiled for
// SSE2 or a wider set. Always inlined, so that no copy of them exists out of
// line: a copy that the linker kept from a file compiled for a wider set
// would run that set's instructions on a processor without them.

#include <emmintrin.h>

namespace kivo::sse2 {

inline constexpr int kLanes = 16;

[[gnu::always_inline]] inline __m128i Load(const void *at) { return _mm_loadu_si128(static_cast<const __m128i *>(at)); }

[[gnu::always_inline]] inline void Store(void *at, __m128i value) {
  _mm_storeu_si128(static_cast<__m128i *>(at), value);
}

// For a target on a 16-byte boundary.
[[gnu::always_inline]] inline void StoreAligned(void *at, __m128i value) {
  _mm_store_si128(static_cast<__m128i *>(at), value);
}

// 255 where value is nonzero, 0 where it is zero.
[[gnu::always_inline]] inline __m128i Nonzero(__m128i value) {
  return _mm_andnot_si128(_mm_cmpeq_epi8(value, _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// 255 where value >= threshold, as unsigned bytes: max(value, threshold) is
// value itself.
[[gnu::always_inline]] inline __m128i AtLeast(__m128i value, __m128i threshold) {
  return _mm_cmpeq_epi8(_mm_max_epu8(value, threshold), value);
}

// The erosion combines bytes by their minimum (zero as soon as one is zero),
// the dilation by OR (nonzero as soon as one is nonzero).
template <bool kErosion>
[[gnu::always_inline]] inline __m128i Combine(__m128i a, __m128i b) {
  if constexpr (kErosion)
    return _mm_min_epu8(a, b);
  else
    return _mm_or_si128(a, b);
}

}  // namespace kivo::sse2
