/*
 * Runs the whole batch and turns its outcome into an exit status. The calling thread first
 * prepares what the workers share: the console, the output folder, the input keys and the memory
 * budget. It then works beside the threads it starts, each taking inputs by a shared atomic index
 * until none is left. The options and keys are not changed once the workers run, so they are read
 * without a lock.
 */
#include "kivo/cli/BatchRun.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

#include "kivo/cli/BatchConsole.h"
#include "kivo/cli/FileBinarizer.h"
#include "kivo/cli/FileMemory.h"
#include "kivo/cli/Interruption.h"
#include "kivo/cli/MemoryBudget.h"
#include "kivo/cli/MemoryGuardedFile.h"
#include "kivo/cli/OutputNames.h"
#include "kivo/cli/StaleTemporaries.h"
#include "kivo/cli/Terminal.h"

namespace {

// The counters all workers share. They are atomic, so no lock is needed to claim a file or count
// its result.
struct Tally {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> skipped{0};
  std::atomic<std::size_t> failed{0};
};

// Takes the next input until none is left; each file runs whole on this
// thread, so the results do not depend on the number of threads.
void Work(const BinarizeOptions &options, const std::unordered_set<std::string> &inputKeys, CMemoryBudget &budget,
          CBatchConsole &console, Tally &tally) {
  CFileBinarizer binarizer(options, inputKeys, console);
  CMemoryGuardedFile guarded(options, binarizer, budget, console);
  // The increment hands each index to one thread only. At the end every thread draws one index
  // past the list and stops there.
  for (std::size_t i = tally.next++; i < options.inputs.size(); i = tally.next++) {
    switch (guarded.Process(options.inputs[i])) {
      case FileResult::eDone:
        ++tally.done;
        break;
      case FileResult::eSkipped:
        ++tally.skipped;
        break;
      case FileResult::eFailed:
        ++tally.failed;
        break;
      // An abandoned file enters none of the three counts and no progress, and this thread takes
      // no further input.
      case FileResult::eAbandoned:
        return;
    }
    console.FileFinished();
  }
}

}  // namespace

int RunBatch(const BinarizeOptions &options) {
  CBatchConsole console(options.inputs.size(), options.quiet, options.verbose, StandardErrorIsTerminal());
  console.ShowAs(options.standardInputFile, "-");
  console.ShowAs(options.standardOutputFile, "-");
  if (!options.outputDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.outputDir, error);
    if (error) {
      console.Error(options.outputDir, "cannot create the output folder: " + error.message());
      // No file was tried, so the whole list counts as failed.
      console.Summary(0, 0, options.inputs.size(), false);
      return 1;
    }
  }
  std::set<std::string> outputFolders;
  for (const std::string &input : options.inputs) {
    outputFolders.insert(std::filesystem::path(OutputPathFor(input, options)).parent_path().string());
  }
  for (const std::string &removed : RemoveStaleTemporaries(outputFolders)) {
    console.Verbose("removed " + removed + ", left by a run that ended");
  }
  std::unordered_set<std::string> inputKeys;
  // The keys come from allInputs, not from this shard's inputs, so files left to other shards are
  // known as inputs too.
  for (const std::string &input : options.allInputs) inputKeys.insert(PathKey(input));

  // With 8 jobs and 3 inputs only 3 threads run, and the memory is divided by 3 rather than 8.
  const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(options.jobs), options.inputs.size());
  CMemoryBudget budget(options.memory != 0 ? options.memory : DefaultMemoryBudget(static_cast<int>(threads)));
  console.Verbose("memory budget " + ByteCountText(budget.Total()) + " for " + std::to_string(threads) +
                  (threads == 1 ? " job" : " jobs"));
  BinarizeOptions run = options;
  run.fileMemory = FileMemoryOf(budget.Total(), threads);
  Tally tally;
  std::vector<std::thread> workers;
  // Counting starts at 1 because the calling thread is the first worker.
  for (std::size_t t = 1; t < threads; ++t) {
    workers.emplace_back(Work, std::cref(run), std::cref(inputKeys), std::ref(budget), std::ref(console),
                         std::ref(tally));
  }
  Work(run, inputKeys, budget, console, tally);
  // The workers hold references to locals of this function, so they must end before it returns;
  // the counts are also final only then.
  for (std::thread &worker : workers) worker.join();

  const bool interrupted = WasInterrupted();
  console.Summary(tally.done, tally.skipped, tally.failed, interrupted);
  // An interruption decides the status even when files failed as well.
  if (interrupted) return InterruptedStatus();
  return tally.failed == 0 ? 0 : 1;
}
