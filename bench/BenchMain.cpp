// The benchmark program: the toolkit's operations and the demo's per-frame
// pipeline with the built-in code and with the plug-in (on one thread and
// on many), beside OpenCV (when built with it) and the memory references,
// measured in alternating rounds (Protocol.h). It sits beside the plug-in,
// so the toolkit's own loader loads it at start-up, as in the demo.
//
// Options:
//   --runs=N               runs of the whole protocol (default 3)
//   --rounds=N             passes per run, one round of every ratio each (default
//                          21; ratios that vary widely take more, Protocol.h)
//   --benchmark_filter=S   only the ratios whose "frame/size label" contains S
//   --benchmark_color=C    true, false or auto (default: auto, colour only on a terminal)
//   --rounds-file=PATH     ratios measured by another program (RoundsFile.h), judged
//                          in the summary with the others; may be given more than once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchFrames.h"
#include "bench/Checks.h"
#include "bench/PluginControl.h"
#include "bench/Protocol.h"
#include "bench/Report.h"
#include "bench/RoundsFile.h"
#include "bench/StreamingRead.h"
#include "bench/Terminal.h"
#include "tests/support/PluginSlots.h"

namespace {

struct Options {
  int runs = 3;
  int rounds = 21;
  std::string filter;
  bool colour = false;
  std::vector<std::string> roundsFiles;
};

// "true", "false" or "auto" (and their usual spellings); false when value is none of them.
bool ParseColour(const std::string &value, bool &colour) {
  if (value == "true" || value == "yes" || value == "1" || value == "on")
    colour = true;
  else if (value == "false" || value == "no" || value == "0" || value == "off")
    colour = false;
  else if (value == "auto")
    colour = KivoBench::StandardOutputIsTerminal();
  else
    return false;
  return true;
}

// The text after prefix when arg starts with it.
bool Starts(const std::string &arg, const char *prefix, std::string &value) {
  if (arg.rfind(prefix, 0) != 0) return false;
  value = arg.substr(std::strlen(prefix));
  return true;
}

bool ParseOptions(int argc, char **argv, Options &options) {
  options.colour = KivoBench::StandardOutputIsTerminal();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (Starts(arg, "--runs=", value)) {
      options.runs = std::atoi(value.c_str());
      continue;
    }
    if (Starts(arg, "--rounds=", value)) {
      options.rounds = std::atoi(value.c_str());
      continue;
    }
    if (Starts(arg, "--rounds-file=", value)) {
      options.roundsFiles.push_back(value);
      continue;
    }
    if (Starts(arg, "--benchmark_filter=", value)) {
      options.filter = value;
      continue;
    }
    if (Starts(arg, "--benchmark_color=", value) && ParseColour(value, options.colour)) continue;
    return false;
  }
  return options.runs >= 1 && options.rounds >= 1;
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::printf(
        "usage: %s [--runs=N] [--rounds=N] [--benchmark_filter=TEXT] [--benchmark_color=true|false|auto] "
        "[--rounds-file=PATH]\n",
        argv[0]);
    return 1;
  }
  // Read before the long runs, so that a file that cannot be read stops the program at once.
  std::vector<KivoBench::MeasuredRatio> measured;
  for (const std::string &path : options.roundsFiles) {
    std::string error;
    if (!KivoBench::ReadRoundsFile(path, measured, error)) {
      std::printf("error: %s\n", error.c_str());
      return 1;
    }
  }
  std::vector<KivoBench::BenchFrame> frames = KivoBench::MakeBenchFrames(KIVO_SCENE_FILE);
  if (frames.empty()) {
    std::printf("error: could not read the scene %s\n", KIVO_SCENE_FILE);
    return 1;
  }
  KivoBench::RunFacts facts;
  facts.pluginLoaded = kivotest::CalledEntriesLoaded() && KivoBench::SetPluginThreads(0) > 0;
  facts.usableProcessors = KivoBench::SetPluginThreads(0);
  facts.manyThreads = KivoBench::ManyThreads();
  facts.floorLoads = KivoBench::StreamingReadLoads();
  facts.runs = options.runs;
  facts.rounds = options.rounds;

  KivoBench::Registry registry;
  for (const KivoBench::RowSource source : KivoBench::RowSources()) source(registry, frames);
  registry.DropIncompleteRatios();
  registry.Filter(options.filter);
  for (const auto &[name, row] : registry.Rows())
    facts.openCv = facts.openCv || name.find("/opencv-") != std::string::npos;

  facts.entryFailures = KivoBench::RowsWhoseEntriesDecline(registry, facts.entryRowsChecked);
  facts.disagreements = KivoBench::RowsThatDisagree(registry, facts.groupsCompared);
  const bool checked = facts.pluginLoaded && facts.entryFailures.empty() && facts.disagreements.empty();
  std::vector<KivoBench::RunResult> runs;
  if (checked) {
    for (int run = 0; run < options.runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      runs.push_back(KivoBench::RunRounds(registry, options.rounds, nullptr));
      std::printf("run %d of %d: %zu ratios, %d rounds, %.1f s\n", run + 1, options.runs, registry.Ratios().size(),
                  options.rounds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::fflush(stdout);
    }
  }
  if (checked) {
    facts.measuredElsewhere = static_cast<int>(measured.size());
    facts.measuredAdded = KivoBench::AddMeasuredRatios(measured, options.filter, registry, runs);
  }
  KivoBench::PrintSummary(facts, registry, runs, options.colour);
  KivoBench::SetPluginThreads(0);
  return checked ? 0 : 2;
}
