// Batch throughput of kivo-binarize: 200 copies of the scene at 640x480 as
// BMP files in a temporary folder, written as PGM into an emptied folder,
// with one job, eight jobs and one job per core. Each iteration is one whole
// run of the command, its start-up included. The OpenCV loop over the same
// files is in BatchOpenCvRows.cpp.

#include "bench/BatchRows.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/BatchFolder.h"
#include "bench/Protocol.h"

namespace KivoBench {

namespace {

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

Row CommandRow(const BatchFolder &batch, const std::string &variant, int jobs) {
  const std::string command = "'" KIVO_BINARIZE_COMMAND "' --quiet --jobs " + std::to_string(jobs) + " --output-dir '" +
                              batch.outputs + "' --list '" + batch.list + "' >/dev/null";
  Row row = BatchRow(batch, variant);
  // A failed run would time nothing that means anything: the benchmark stops.
  row.body = [command] {
    if (std::system(command.c_str()) == 0) return;
    std::fprintf(stderr, "error: the batch row's command failed: %s\n", command.c_str());
    std::abort();
  };
  return row;
}

void AddBatchRows(Registry &registry, std::vector<BenchFrame> &) {
  const BatchFolder &batch = SceneBatch();
  if (!batch.ready) return;
  registry.AddRow(CommandRow(batch, "jobs-1", 1));
  registry.AddRow(CommandRow(batch, "jobs-8", 8));
  registry.AddRow(CommandRow(batch, "jobs-cores", Cores()));
  const std::string size = kBatchSize.Name();
  for (const char *many : {"jobs-8", "jobs-cores"})
    registry.AddRowRatio(kBatchFrame, size, std::string(kBatchOperation) + " " + many + "/jobs-1", BatchRowName(many),
                         BatchRowName("jobs-1"));
  registry.AddRowRatio(kBatchFrame, size, std::string(kBatchOperation) + " jobs-1/opencv-loop", BatchRowName("jobs-1"),
                       BatchRowName("opencv-loop"));
}

KIVO_BENCH_ROWS(AddBatchRows);

}  // namespace

}  // namespace KivoBench
