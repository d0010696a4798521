#pragma once
// What the processor running the plug-in can execute.

namespace KivoPlugin {

struct CpuFeatures {
  bool sse2 = false;
  // AVX2 instructions, and an operating system that saves the 256-bit
  // registers across thread switches.
  bool avx2 = false;
};

CpuFeatures DetectCpuFeatures();

}  // namespace KivoPlugin
