#include <windows.h>

#include "kivo/plugin/Threading.h"

namespace KivoPlugin {

// The processors of this process's affinity mask (one processor group).
int UsableProcessorCount() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  int count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

}  // namespace KivoPlugin
