#pragma once
// What the running processor can execute: the one test that chooses vector
// kernels, in the toolkit and in its plug-in alike. Include it only from
// files compiled for the baseline instruction set (never from a file that
// kivo_vector_sources compiles for a wider one), since the test itself must
// run on any processor.

namespace kivo {

struct CpuFeatures {
  bool sse2 = false;
  bool ssse3 = false;
  // AVX2 instructions, and an operating system that saves the 256-bit
  // registers across thread switches.
  bool avx2 = false;
  // AVX-512 foundation, byte and word instructions and byte permutes
  // (VBMI), and an operating system that saves the 512-bit registers.
  bool avx512 = false;
};

// Asks the processor (and its operating system) each time.
inline CpuFeatures DetectCpuFeatures();

// This processor's features, found at the first call.
inline const CpuFeatures &ProcessorFeatures() {
  static const CpuFeatures features = DetectCpuFeatures();
  return features;
}

}  // namespace kivo

#if defined(__i386__) || defined(__x86_64__)
#include "kivo/processing/detail/CpuFeatures_x86.h"
#else
// Processors without x86 vector units run the scalar kernels only.
inline kivo::CpuFeatures kivo::DetectCpuFeatures() { return {}; }
#endif
