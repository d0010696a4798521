// Batch throughput of kivo-binarize: 200 copies of the scene at 640x480 as
// BMP files in a temporary folder, written as PGM into an empty folder, with
// one job, eight jobs and one job per core. Each iteration is one whole run
// of the command (its start-up included), reported in files per second. The OpenCV loop over the
// same files is in BatchOpenCvBenchmarks.cpp.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "bench/BatchFolder.h"

namespace {

void RunCommand(benchmark::State &state, int jobs) {
  const KivoBench::BatchFolder &batch = KivoBench::SceneBatch();
  if (!batch.ready) {
    state.SkipWithError("the batch folder could not be made");
    return;
  }
  const std::string command = "'" KIVO_BINARIZE_COMMAND "' --quiet --jobs " + std::to_string(jobs) + " --output-dir '" +
                              batch.outputs + "' --list '" + batch.list + "' >/dev/null";
  for (auto _ : state) {
    state.PauseTiming();
    KivoBench::RemoveBatchOutputs(batch);
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("kivo-binarize failed");
      return;
    }
  }
  state.counters["files/s"] = benchmark::Counter(KivoBench::kBatchFiles, benchmark::Counter::kIsIterationInvariantRate);
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

BENCHMARK_CAPTURE(RunCommand, jobs1, 1)
    ->Name("batch/640x480-bmp-to-pgm/jobs-1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RunCommand, jobs8, 8)
    ->Name("batch/640x480-bmp-to-pgm/jobs-8")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RunCommand, jobsCores, Cores())
    ->Name("batch/640x480-bmp-to-pgm/jobs-cores")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
