#pragma once
// What the probes that measure with the benchmark's protocol share: their
// options (--runs=N, --rounds=N, --rounds-file=PATH) and their output, each
// ratio's median per run on standard output and, when asked, every round
// in a file that the native benchmark's summary reads and judges with its
// own ratios (scripts/run-benchmarks.sh passes it on).

#include <string>
#include <vector>

#include "bench/Protocol.h"

struct ProbeOptions {
  int runs = 3;
  int rounds = 21;
  std::string roundsFile;  // empty: none written
};

// False, after printing the usage line, for an option it does not know.
bool ParseProbeOptions(int argc, char **argv, ProbeOptions &options);

// Prints every ratio's run medians and writes the rounds file if one was
// asked for; returns the program's exit status (1 when the file cannot be
// written).
int ReportProbeRuns(const ProbeOptions &options, const std::vector<KivoBench::Ratio> &ratios,
                    const std::vector<KivoBench::RunResult> &runs);
