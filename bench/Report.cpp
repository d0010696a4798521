/*
 * Turns finished runs into fixed-column text on standard output. PrintSummary writes the facts and
 * the row times, then judges each ratio once and uses those judgements both for the full list and
 * for the list of targets. Ratios and rounds are matched by position alone, so the runs must come
 * from the registry's ratios in their present order. Row times pool the samples of all runs,
 * whereas a ratio's value is the median of the per-run medians.
 */
#include "bench/Report.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "bench/MemoryRows.h"
#include "bench/Statistics.h"

namespace KivoBench {

namespace {

struct Verdict {
  const char *word;
  const char *colour;  // terminal colour code
};

// kShown is for ratios without a target: its empty colour keeps PrintRatioLine from writing
// terminal codes around an empty word.
constexpr Verdict kMet{"met", "\033[32m"}, kMissed{"MISSED", "\033[31m"}, kUnstable{"unstable", "\033[33m"},
    kShown{"", ""};

// name = frame/size/operation/variant
std::vector<std::string> Split(const std::string &name) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
    parts.push_back(name.substr(from, slash - from));
  parts.push_back(name.substr(from));
  // Pads or cuts to four parts, so that callers may index 0 to 3 whatever the name: "a/b" gives
  // "a", "b", "", "".
  parts.resize(4);
  return parts;
}

std::vector<double> Pooled(const std::vector<RunResult> &runs, const std::string &row) {
  std::vector<double> all;
  for (const RunResult &run : runs) {
    const auto found = run.rowSamples.find(row);
    // A run that never timed the row adds nothing, so an empty result means that no run has
    // samples of it.
    if (found != run.rowSamples.end()) all.insert(all.end(), found->second.begin(), found->second.end());
  }
  return all;
}

long long PixelsOfSize(const std::string &size) {
  for (const FrameSize &known : kFrameSizes)
    if (known.Name() == size) return known.Pixels();
  // An unknown size gives 0, which PrintTimes shows as 0 ns per pixel instead of dividing by it.
  return 0;
}

void PrintFacts(const RunFacts &facts) {
  std::printf(
      "plug-in: %s; usable processors: %d (the machine may be shared: figures move when other work runs); "
      "threads of the multi-threaded rows: %d\n",
      facts.pluginLoaded ? "loaded" : "NOT LOADED", facts.usableProcessors, facts.manyThreads);
  std::printf("opencv: %s; read floor: %s\n",
              facts.openCv ? "built (rows opencv-1 single-threaded, opencv-N on N)" : "not built", facts.floorLoads);
  // An empty failure list is not enough for "yes": without the plug-in the line says NO.
  std::printf(
      "check before timing: plug-in entries take every call they are timed on: %s (%d rows, counted through "
      "the loader's table)\n",
      facts.entryFailures.empty() && facts.pluginLoaded ? "yes" : "NO", facts.entryRowsChecked);
  for (const std::string &line : facts.entryFailures) std::printf("  %s\n", line.c_str());
  std::printf("check before timing: built-in and plug-in agree byte for byte: %s (%d groups of rows, every frame)\n",
              facts.disagreements.empty() ? "yes" : "NO", facts.groupsCompared);
  for (const std::string &line : facts.disagreements) std::printf("  %s\n", line.c_str());
  std::printf(
      "protocol: %d runs of %d rounds (%d of the plug-in's ratios with a target, whose rounds vary more); in each "
      "round the two sides of a ratio are measured back to back, the first side alternating; a "
      "ratio is the median of its rounds, [q1-q3] the middle half; a verdict stands when every run's median is "
      "within %.0f%% of the runs' median, otherwise \"unstable\"\n",
      facts.runs, facts.rounds, facts.rounds * kWideRoundsPerPass, kRunAgreement * 100);
  if (facts.measuredElsewhere > 0)
    std::printf(
        "measured by other programs (rounds files, e.g. the Windows build's probes under Wine): %d ratios, %d of "
        "them judged here (the others filtered out or measured over another number of runs)\n",
        facts.measuredElsewhere, facts.measuredAdded);
}

void PrintTimes(const Registry &registry, const std::vector<RunResult> &runs) {
  // The memory bound at each size, from the medians of its three rows.
  std::map<std::string, double> bound;
  for (const FrameSize &size : kFrameSizes) {
    const double r = Median(Pooled(runs, ReadRowName(size))), s = Median(Pooled(runs, MemsetRowName(size))),
                 c = Median(Pooled(runs, MemcpyRowName(size)));
    // Without all three medians the size gets no bound, and its rows keep "-" under x_bound.
    if (r > 0 && s > 0 && c > 0) bound[size.Name()] = MemoryBound(r, s, c);
  }
  std::printf("\n#times: medians of every sample of every run; x_bound = multiple of the memory bound at that size\n");
  std::printf("%-10s %-10s %-20s %-12s %12s %10s %8s %7s\n", "#frame", "size", "operation", "variant", "median_us",
              "ns_per_px", "x_bound", "samples");
  // Every row, and the samples that measures kept under names of their own.
  std::map<std::string, long long> names;
  for (const auto &[name, row] : registry.Rows()) names[name] = row.pixels;
  // emplace leaves a name that is already there alone, so a registered row keeps its own pixel
  // count and only the other names take theirs from the size in the name.
  for (const RunResult &run : runs)
    for (const auto &[name, samples] : run.rowSamples) names.emplace(name, PixelsOfSize(Split(name)[1]));
  for (const auto &[name, pixels] : names) {
    const std::vector<double> samples = Pooled(runs, name);
    if (samples.empty()) continue;
    const std::vector<std::string> n = Split(name);
    const double median = Median(samples);
    char multiple[16] = "-";
    const auto b = bound.find(n[1]);
    // rfind from position 0 can match only at the start, so this tests for a prefix. A median of
    // 300 us against a bound of 200 us prints 1.500.
    if (n[2].rfind("pipeline", 0) == 0 && b != bound.end())
      std::snprintf(multiple, sizeof multiple, "%.3f", median / b->second);
    // Medians are in seconds: 0.002 s over 640x480 pixels prints 2000.00 us and 6.5104 ns per
    // pixel.
    std::printf("%-10s %-10s %-20s %-12s %12.2f %10.4f %8s %7zu\n", n[0].c_str(), n[1].c_str(), n[2].c_str(),
                n[3].c_str(), median * 1e6, pixels > 0 ? median * 1e9 / static_cast<double>(pixels) : 0.0, multiple,
                samples.size());
  }
  for (const auto &[size, seconds] : bound)
    std::printf("%-10s %-10s %-20s %-12s %12.2f %10.4f %8s\n", "memory", size.c_str(), "bound", "10-bytes-px",
                seconds * 1e6, 0.0, "1.000");
}

struct Judged {
  // One median per run, in the order of the runs; PrintRatioLine indexes it by run.
  std::vector<double> runMedians;
  double value = 0;
  Verdict verdict = kShown;
  // For an unstable verdict: whether every run on its own met the target,
  // or every run missed it.
  const char *everyRun = "";
};

Judged Judge(const Ratio &ratio, const std::vector<RunResult> &runs, std::size_t index) {
  Judged j;
  for (const RunResult &run : runs) j.runMedians.push_back(Median(run.ratioRounds[index]));
  j.value = Median(j.runMedians);
  // The value and the run medians are already filled in here, so a ratio without a target still
  // prints its figures.
  if (ratio.target <= 0) return j;
  bool agree = true, allMet = true, allMissed = true;
  for (const double m : j.runMedians) {
    // The distance is relative to the value. A value of 0 makes the quotient NaN or infinite,
    // which fails the comparison, so such a ratio ends unstable and not met.
    agree = agree && std::fabs(m / j.value - 1) <= kRunAgreement;
    allMet = allMet && m <= ratio.target;
    allMissed = allMissed && m > ratio.target;
  }
  // Agreement is decided first, so scattered runs are never met or missed; a value exactly on the
  // target counts as met.
  j.verdict = !agree ? kUnstable : j.value <= ratio.target ? kMet : kMissed;
  // Scattered runs can still lie on one side of the target: 0.70, 0.80 and 0.90 against 1.00 are
  // unstable, yet every run met it.
  if (!agree) j.everyRun = allMet ? " (every run met)" : allMissed ? " (every run missed)" : "";
  return j;
}

void PrintRatioLine(const Ratio &ratio, const Judged &j, const std::vector<RunResult> &runs, std::size_t index,
                    bool colour) {
  std::printf("%-10s %-10s %-38s", ratio.frame.c_str(), ratio.size.c_str(), ratio.label.c_str());
  for (std::size_t r = 0; r < runs.size(); ++r) {
    // The quartiles come from this run's rounds alone, so the spread within a run can be told from
    // the drift between runs.
    const std::vector<double> &rounds = runs[r].ratioRounds[index];
    std::printf(" %7.3f [%.3f-%.3f]", j.runMedians[r], Quantile(rounds, 0.25), Quantile(rounds, 0.75));
  }
  char target[16] = "-";
  if (ratio.target > 0) std::snprintf(target, sizeof target, "<=%.2f", ratio.target);
  std::printf(" %7.3f %7s ", j.value, target);
  // The colour is reset before everyRun, so only the verdict's word is coloured.
  if (colour && j.verdict.colour[0] != '\0')
    std::printf("%s%s\033[0m%s\n", j.verdict.colour, j.verdict.word, j.everyRun);
  else
    std::printf("%s%s\n", j.verdict.word, j.everyRun);
}

}  // namespace

void PrintSummary(const RunFacts &facts, const Registry &registry, const std::vector<RunResult> &runs, bool colour) {
  std::printf("\n== kivo benchmark summary, format 2 ==\n");
  PrintFacts(facts);
  PrintTimes(registry, runs);

  const std::vector<Ratio> &ratios = registry.Ratios();
  std::vector<Judged> judged;
  for (std::size_t i = 0; i < ratios.size(); ++i) judged.push_back(Judge(ratios[i], runs, i));
  std::printf("\n#ratios: per run the median of its rounds [middle half]; value = median of the runs\n");
  std::printf("%-10s %-10s %-38s", "#frame", "size", "ratio");
  // Each heading is 22 characters wide, like the " %7.3f [%.3f-%.3f]" of a run in PrintRatioLine
  // while the quartiles stay below 10; change the two together.
  for (std::size_t r = 0; r < runs.size(); ++r) std::printf(" %7s%-14zu", "run", r + 1);
  std::printf(" %7s %7s %s\n", "value", "target", "verdict");
  for (std::size_t i = 0; i < ratios.size(); ++i) PrintRatioLine(ratios[i], judged[i], runs, i, colour);

  std::printf("\n#targets: every ratio with a target\n");
  int met = 0, missed = 0, unstable = 0;
  for (std::size_t i = 0; i < ratios.size(); ++i) {
    if (ratios[i].target <= 0) continue;
    PrintRatioLine(ratios[i], judged[i], runs, i, colour);
    // These compare pointers, not text. Judge copies the Verdict constants, so a copy's word still
    // points to the same literal; a Verdict built elsewhere with equal text might not be counted.
    met += judged[i].verdict.word == kMet.word;
    missed += judged[i].verdict.word == kMissed.word;
    unstable += judged[i].verdict.word == kUnstable.word;
  }
  std::printf("targets: %d met, %d missed, %d unstable\n", met, missed, unstable);
  std::fflush(stdout);
}

}  // namespace KivoBench
