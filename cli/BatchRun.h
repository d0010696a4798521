#pragma once
// A whole run of the command over its inputs, on --jobs threads.

#include "kivo/cli/BinarizeOptions.h"

// Returns the exit status: 0 when every file was done or skipped, 1 when
// some failed, 130 when the run was interrupted.
int RunBatch(const BinarizeOptions &options);
