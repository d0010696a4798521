// kivo-binarize: the Binarize Demo's per-frame processing over image files.

#include <cstdio>
#include <string>

#include "kivo/cli/BatchRun.h"
#include "kivo/cli/BinarizeOptions.h"
#include "kivo/cli/Interruption.h"
#include "kivo/cli/MemoryReuse.h"
#include "kivo/cli/StreamedFiles.h"

int main(int argc, char **argv) {
  BinarizeOptions options;
  int exitStatus = 0;
  if (!ParseCommandLine(argc, argv, options, exitStatus)) return exitStatus;
  KeepLargeBlocksForReuse();
  // From here on a signal stops the run cleanly, reading standard input too.
  CatchInterruptions();
  CStreamedFiles streams;
  std::string failure;
  if (!streams.Prepare(options, failure)) {
    std::fprintf(stderr, "kivo-binarize: %s\n", failure.c_str());
    return WasInterrupted() ? InterruptedStatus() : 1;
  }
  exitStatus = RunBatch(options);
  if (exitStatus == 0 && !streams.Deliver(failure)) {
    std::fprintf(stderr, "kivo-binarize: %s\n", failure.c_str());
    return 1;
  }
  return exitStatus;
}
