/*
 * Picks the kernel table the entries run and keeps it in one atomic pointer. KernelsOf tells what
 * the build contains and IsSupported adds what the processor can run; both the automatic and the
 * forced choice pass through them.
 */
#include "kivo/plugin/InstructionSet.h"

#include <atomic>

#include "kivo/processing/detail/CpuFeatures.h"

namespace KivoPlugin {

namespace {

const KernelSet *KernelsOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::eScalar:
      return &Scalar::kKernels;
#if defined(KIVO_PLUGIN_X86)
    case InstructionSet::eSse2:
      return &Sse2::kKernels;
    case InstructionSet::eAvx2:
      return &Avx2::kKernels;
#endif
#if defined(KIVO_PLUGIN_AVX512)
    case InstructionSet::eAvx512:
      return &Avx512::kKernels;
#endif
    default:
      // Also reached by the sets whose cases the build flags above removed.
      return nullptr;
  }
}

const KernelSet *BestKernels() {
  // Tried from the widest set down; the scalar set needs no processor feature, so the result is
  // never null.
  if (IsSupported(InstructionSet::eAvx512)) return KernelsOf(InstructionSet::eAvx512);
  if (IsSupported(InstructionSet::eAvx2)) return KernelsOf(InstructionSet::eAvx2);
  if (IsSupported(InstructionSet::eSse2)) return KernelsOf(InstructionSet::eSse2);
  return KernelsOf(InstructionSet::eScalar);
}

// Null until the first call chooses; a forced set replaces it.
std::atomic<const KernelSet *> activeKernels{nullptr};

}  // namespace

bool IsSupported(InstructionSet set) {
  // The build is asked before the processor: without KIVO_PLUGIN_AVX512, an AVX-512 processor gets
  // false here and BestKernels goes on to AVX2.
  if (KernelsOf(set) == nullptr) return false;
  switch (set) {
    case InstructionSet::eScalar:
      return true;
    case InstructionSet::eSse2:
      return kivo::ProcessorFeatures().sse2;
    case InstructionSet::eAvx2:
      return kivo::ProcessorFeatures().avx2;
    case InstructionSet::eAvx512:
      return kivo::ProcessorFeatures().avx512;
  }
  return false;
}

const char *NameOf(InstructionSet set) {
  switch (set) {
    case InstructionSet::eScalar:
      return "Scalar";
    case InstructionSet::eSse2:
      return "Sse2";
    case InstructionSet::eAvx2:
      return "Avx2";
    case InstructionSet::eAvx512:
      return "Avx512";
  }
  return "Unknown";
}

const KernelSet &ActiveKernels() {
  const KernelSet *kernels = activeKernels.load(std::memory_order_acquire);
  if (kernels == nullptr) {
    kernels = BestKernels();
    activeKernels.store(kernels, std::memory_order_release);
  }
  // The tables are constants, so a reference handed out earlier stays valid after another set is
  // forced.
  return *kernels;
}

bool ForceInstructionSet(InstructionSet set) {
  // This also keeps null out of activeKernels, where it means that nothing has been chosen yet.
  if (!IsSupported(set)) return false;
  activeKernels.store(KernelsOf(set), std::memory_order_release);
  return true;
}

void UseBestInstructionSet() { activeKernels.store(BestKernels(), std::memory_order_release); }

}  // namespace KivoPlugin
