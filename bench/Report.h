#pragma once
// The benchmark's summary, in fixed columns after the runs: the facts of
// the run and the checks before timing, every row's median time, and every
// ratio with each run's median and middle half, the value and its verdict.

#include <string>
#include <vector>

#include "bench/Protocol.h"

namespace KivoBench {

struct RunFacts {
  bool pluginLoaded = false;
  int usableProcessors = 0;
  int manyThreads = 0;
  bool openCv = false;
  const char *floorLoads = "";
  int runs = 0, rounds = 0;
  int entryRowsChecked = 0;
  std::vector<std::string> entryFailures;
  int groupsCompared = 0;
  std::vector<std::string> disagreements;
  // Ratios read from rounds files, and how many of them the summary judges
  // (those the filter keeps, measured over as many runs).
  int measuredElsewhere = 0, measuredAdded = 0;
};

// A verdict stands only when every run's median lies within this share of
// the median of the runs.
inline constexpr double kRunAgreement = 0.05;

void PrintSummary(const RunFacts &facts, const Registry &registry, const std::vector<RunResult> &runs, bool colour);

}  // namespace KivoBench
