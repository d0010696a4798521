/*
 * Reads the shared options of the probes and prints their results. A probe calls ParseProbeOptions
 * first, measures as many runs and rounds as the options ask for, then hands its ratios and runs
 * to ReportProbeRuns, whose result becomes the exit status.
 */
#include "bench/probes/ProbeRuns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "bench/RoundsFile.h"
#include "bench/Statistics.h"

namespace {

// On a match, value points into arg just past the prefix, so nothing is copied; otherwise value
// stays as it was.
bool Starts(const char *arg, const char *prefix, const char *&value) {
  if (std::strncmp(arg, prefix, std::strlen(prefix)) != 0) return false;
  value = arg + std::strlen(prefix);
  return true;
}

}  // namespace

bool ParseProbeOptions(int argc, char **argv, ProbeOptions &options) {
  bool known = true;
  for (int i = 1; i < argc; ++i) {
    const char *value = nullptr;
    // The equals sign in each prefix keeps --rounds= from also matching --rounds-file=.
    if (Starts(argv[i], "--runs=", value))
      options.runs = std::atoi(value);
    else if (Starts(argv[i], "--rounds=", value))
      options.rounds = std::atoi(value);
    else if (Starts(argv[i], "--rounds-file=", value))
      options.roundsFile = value;
    else
      known = false;
  }
  // atoi gives 0 for text that is no number, so --runs=abc ends at the usage line too.
  if (known && options.runs >= 1 && options.rounds >= 1) return true;
  std::printf("usage: %s [--runs=N] [--rounds=N] [--rounds-file=PATH]\n", argv[0]);
  return false;
}

int ReportProbeRuns(const ProbeOptions &options, const std::vector<KivoBench::Ratio> &ratios,
                    const std::vector<KivoBench::RunResult> &runs) {
  // Pools each row's samples over all runs, so its median is taken once over the whole set.
  std::map<std::string, std::vector<double>> samples;
  for (const KivoBench::RunResult &run : runs)
    for (const auto &[row, seconds] : run.rowSamples)
      samples[row].insert(samples[row].end(), seconds.begin(), seconds.end());
  for (const auto &[row, seconds] : samples)
    std::printf("%-60s %10.2f us per iteration (median of %zu samples)\n", row.c_str(),
                KivoBench::Median(seconds) * 1e6, seconds.size());
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    std::printf("%-10s %-10s %-38s", ratios[i].frame.c_str(), ratios[i].size.c_str(), ratios[i].label.c_str());
    // ratioRounds is indexed like ratios, so every run needs an entry for each ratio.
    for (const KivoBench::RunResult &run : runs) std::printf(" %7.3f", KivoBench::Median(run.ratioRounds[i]));
    if (ratios[i].target > 0) std::printf("  (target <=%.2f)", ratios[i].target);
    std::printf("\n");
  }
  if (options.roundsFile.empty()) return 0;
  if (KivoBench::WriteRoundsFile(options.roundsFile, ratios, runs)) return 0;
  std::printf("error: could not write %s\n", options.roundsFile.c_str());
  return 1;
}
