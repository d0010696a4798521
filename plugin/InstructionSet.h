#pragma once
// Which kernel set the entries run: by default the best one the processor
// supports, chosen once at first use; tests can force each set in turn.

#include "kivo/plugin/Kernels.h"

namespace KivoPlugin {

enum class InstructionSet : int {
  eScalar = 0,
  eSse2 = 1,
  eAvx2 = 2,
  eAvx512 = 3,
};

inline constexpr InstructionSet kAllInstructionSets[] = {InstructionSet::eScalar, InstructionSet::eSse2,
                                                         InstructionSet::eAvx2, InstructionSet::eAvx512};

// True when this build has the set's kernels and this processor runs them.
bool IsSupported(InstructionSet set);

const char *NameOf(InstructionSet set);

// The kernels in use.
const KernelSet &ActiveKernels();

// Makes the entries use set from now on. Returns false, and changes nothing,
// when the set is not supported.
bool ForceInstructionSet(InstructionSet set);

// Back to the best supported set.
void UseBestInstructionSet();

}  // namespace KivoPlugin
