// kivo-binarize: the Binarize Demo's per-frame processing over image files.

#include "kivo/cli/BatchRun.h"
#include "kivo/cli/BinarizeOptions.h"
#include "kivo/cli/MemoryReuse.h"

int main(int argc, char **argv) {
  BinarizeOptions options;
  int exitStatus = 0;
  if (!ParseCommandLine(argc, argv, options, exitStatus)) return exitStatus;
  KeepLargeBlocksForReuse();
  return RunBatch(options);
}
