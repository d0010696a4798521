#pragma once
// The x86 processor test behind kivo/processing/detail/CpuFeatures.h, which
// includes it on x86 processors only.

#include <cpuid.h>

#include "kivo/processing/detail/CpuFeatures.h"

namespace kivo {

namespace cpuid {

inline constexpr unsigned kSse2Bit = 1u << 26;                // leaf 1, edx
inline constexpr unsigned kSsse3Bit = 1u << 9;                // leaf 1, ecx
inline constexpr unsigned kOsxsaveBit = 1u << 27;             // leaf 1, ecx
inline constexpr unsigned kAvxBit = 1u << 28;                 // leaf 1, ecx
inline constexpr unsigned kAvx2Bit = 1u << 5;                 // leaf 7, ebx
inline constexpr unsigned kAvx512Bits = 1u << 16 | 1u << 30;  // leaf 7, ebx: foundation, byte and word
inline constexpr unsigned kVbmiBit = 1u << 1;                 // leaf 7, ecx: byte permutes
inline constexpr unsigned kXmmYmmStateBits = 0x6;             // XCR0: SSE and AVX register state
inline constexpr unsigned kZmmStateBits = 0xE0;               // XCR0: mask registers, the 512-bit registers

// XCR0, the register state the operating system saves (needs OSXSAVE).
inline unsigned SavedRegisterState() {
  unsigned low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return low;
}

}  // namespace cpuid

inline CpuFeatures DetectCpuFeatures() {
  using namespace cpuid;
  CpuFeatures features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
  features.sse2 = (edx & kSse2Bit) != 0;
  features.ssse3 = features.sse2 && (ecx & kSsse3Bit) != 0;
  const bool osSavesYmm =
      (ecx & kOsxsaveBit) != 0 && (ecx & kAvxBit) != 0 && (SavedRegisterState() & kXmmYmmStateBits) == kXmmYmmStateBits;
  if (!features.ssse3 || !osSavesYmm || !__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return features;
  features.avx2 = (ebx & kAvx2Bit) != 0;
  const bool osSavesZmm = (SavedRegisterState() & kZmmStateBits) == kZmmStateBits;
  features.avx512 = features.avx2 && osSavesZmm && (ebx & kAvx512Bits) == kAvx512Bits && (ecx & kVbmiBit) != 0;
  return features;
}

}  // namespace kivo
