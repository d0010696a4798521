// The benchmark program: the toolkit's operations and the demo's per-frame
// pipeline with the built-in code and with the plug-in, beside OpenCV (when
// built with it), a streaming read and a memcpy of the frame, all in one
// run. It sits beside the plug-in, so the toolkit's own loader loads it.
//
// Defaults: 7 repetitions of at least 0.05 s each, medians reported. Any
// Google Benchmark flag given on the command line overrides them, e.g.
// --benchmark_filter=scene/640x480 or --benchmark_repetitions=15.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchFrames.h"
#include "bench/DisplayBenchmarks.h"
#include "bench/OpenCvBenchmarks.h"
#include "bench/ReferenceBenchmarks.h"
#include "bench/SummaryReporter.h"
#include "bench/ToolkitBenchmarks.h"
#include "tests/support/PluginSlots.h"

int main(int argc, char **argv) {
  char repetitions[] = "--benchmark_repetitions=7";
  char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  char minTime[] = "--benchmark_min_time=0.05";
  std::vector<char *> args = {argv[0], repetitions, aggregatesOnly, minTime};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  std::vector<KivoBench::BenchFrame> frames = KivoBench::MakeBenchFrames(KIVO_SCENE_FILE);
  if (frames.empty()) {
    std::printf("error: could not read the scene %s\n", KIVO_SCENE_FILE);
    return 1;
  }
  KivoBench::RunFacts facts{};
  facts.pluginLoaded = kivotest::CalledEntriesLoaded();
  facts.variantsAgree = facts.pluginLoaded && KivoBench::VariantsAgree(frames);
  facts.floorLoads = KivoBench::StreamingReadLoads();

  KivoBench::RegisterToolkitBenchmarks(frames);
  facts.openCv = KivoBench::RegisterOpenCvBenchmarks(frames);
  KivoBench::RegisterReferenceBenchmarks(frames);
  KivoBench::RegisterDisplayBenchmarks(frames);

  KivoBench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(facts);
  benchmark::Shutdown();
  return facts.pluginLoaded && facts.variantsAgree ? 0 : 2;
}
