#pragma once
// Google Benchmark's console output, and after it a summary of the medians
// in fixed columns: every benchmark with its median and nanoseconds per
// pixel, the ratios between variants measured in this run against the
// targets, and how the time per pixel scales with the frame size.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace KivoBench {

struct RunFacts {
  bool pluginLoaded;
  bool variantsAgree;
  bool openCv;
  const char *floorLoads;
};

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override;
  void PrintSummary(const RunFacts &facts) const;

 private:
  // Median seconds per iteration, by benchmark name.
  std::map<std::string, double> medians_;
};

}  // namespace KivoBench
