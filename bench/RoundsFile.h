#pragma once
// Ratios measured by another program (the Windows build's probes, under
// Wine), handed to the benchmark's summary as their rounds: a text file of
// one "ratio" line per ratio (frame, size, target and label, separated by
// tabs) followed by one "run" line per run with that run's rounds.

#include <string>
#include <vector>

#include "bench/Protocol.h"

namespace KivoBench {

// A ratio's names and target (no measures: it was measured elsewhere) and
// its rounds.
struct MeasuredRatio {
  Ratio ratio;
  std::vector<std::vector<double>> runs;  // [run][round]
};

// Every ratio of the registry with its rounds from each run; false when the
// file cannot be written.
bool WriteRoundsFile(const std::string &path, const std::vector<Ratio> &ratios, const std::vector<RunResult> &runs);

// The ratios of a file written by WriteRoundsFile; false, with a message
// naming the line, when it cannot be read or is not such a file.
bool ReadRoundsFile(const std::string &path, std::vector<MeasuredRatio> &ratios, std::string &error);

// Adds the measured ratios that the filter keeps to the registry and their
// rounds to the runs, so that the summary judges them with the others; a
// ratio measured over another number of runs is left out. Returns how many
// it added.
int AddMeasuredRatios(const std::vector<MeasuredRatio> &measured, const std::string &filter, Registry &registry,
                      std::vector<RunResult> &runs);

}  // namespace KivoBench
