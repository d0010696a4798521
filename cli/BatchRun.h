#pragma once
// A whole run of the command over its inputs, on --jobs threads. The
// caller catches the interrupting signals first (CatchInterruptions).

#include "kivo/cli/BinarizeOptions.h"

// Returns the exit status: 0 when every file was done or skipped, 1 when
// some failed, 128 + the signal when a signal interrupted the run (130 for
// SIGINT, 143 for SIGTERM, 129 for SIGHUP).
int RunBatch(const BinarizeOptions &options);
