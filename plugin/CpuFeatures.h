#pragma once
// What the processor running the plug-in can execute.

namespace KivoPlugin {

struct CpuFeatures {
  bool sse2 = false;
  // AVX2 instructions, and an operating system that saves the 256-bit
  // registers across thread switches.
  bool avx2 = false;
  // AVX-512 foundation, byte and word instructions and byte permutes
  // (VBMI), and an operating system that saves the 512-bit registers.
  bool avx512 = false;
};

CpuFeatures DetectCpuFeatures();

}  // namespace KivoPlugin
