// What the plug-in's threads cost where they could hurt: the pipeline with
// every core busy (a test load of one spinning thread per processor beside
// the benchmark), threaded against one thread; and the first pipeline after
// an idle period against a warm one. Both with the plug-in's default thread
// count (KIVO_THREADS or every usable processor), on the scene.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/PluginControl.h"
#include "bench/Protocol.h"
#include "bench/ToolkitRows.h"
#include "kivo/processing/BinarizePipeline.h"

namespace KivoBench {

namespace {

using Clock = std::chrono::steady_clock;

// One spinning thread per processor while it runs.
class BusyLoad {
 public:
  void Start() {
    stop_.store(false);
    const unsigned processors = std::thread::hardware_concurrency();
    for (unsigned k = 0; k < (processors > 0 ? processors : 1); ++k)
      threads_.emplace_back([this] {
        unsigned long long spins = 0;
        while (!stop_.load(std::memory_order_relaxed)) ++spins;
        sink_.fetch_add(spins, std::memory_order_relaxed);
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // every load thread running
  }
  void Stop() {
    stop_.store(true);
    for (std::thread &thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<unsigned long long> sink_{0};
  std::vector<std::thread> threads_;
};

// Long enough that the scheduler's time slices average out.
constexpr double kBusySample = 60e-3;
// Before each sample the pipeline runs this long under the load: the
// steady state is measured, after the plug-in has learnt that its helpers
// do not get to run (setting the thread limit before the sample makes it
// forget what it learnt in other rows).
constexpr auto kBusyLearning = std::chrono::milliseconds(150);
// Longer than the plug-in's helpers watch for a next call before they sleep.
constexpr auto kIdlePeriod = std::chrono::milliseconds(30);

// With every core busy, threaded calls may cost what measuring them costs.
constexpr double kBusyTarget = 1.05;

void AddThreadingRows(Registry &registry, std::vector<BenchFrame> &frames) {
  auto load = std::make_shared<BusyLoad>();
  for (BenchFrame &f : frames) {
    if (f.kind != "scene") continue;
    BenchFrame *p = &f;
    const std::string frame = f.kind, size = f.size.Name();
    auto pipeline = [p] { DemoPipeline(*p, 3); };
    for (const int threads : {1, 0}) {
      const std::string variant = threads == 1 ? "plugin-1" : "plugin-all";
      Row busy = VariantRow(f, "pipeline-busy", variant, 1, pipeline);
      busy.before = [threads, load, p] {
        SetPluginThreads(threads);
        load->Start();
        for (const Clock::time_point until = Clock::now() + kBusyLearning; Clock::now() < until;) DemoPipeline(*p, 3);
      };
      busy.after = [load] { load->Stop(); };
      busy.shortestSample = kBusySample;
      busy.entries = ePipelineEntries;
      registry.AddRow(std::move(busy));
    }
    Row warm = VariantRow(f, "pipeline", "plugin-all", 1, pipeline);
    warm.before = [] { SetPluginThreads(0); };
    warm.entries = ePipelineEntries;
    warm.outputs = {f.result.get(), f.eroded.get()};
    registry.AddRow(std::move(warm));

    registry.AddRowRatio(frame, size, "pipeline-busy plugin-all/plugin-1", RowName(f, "pipeline-busy", "plugin-all"),
                         RowName(f, "pipeline-busy", "plugin-1"), kBusyTarget);
    // The one-pass pipeline's threads (the toolkit's pool) under the same load.
    for (const int threads : {1, 0}) {
      auto onePass = [p, threads] {
        ImageProcessor::RunBinarizePipeline(*p->frame, *p->scratch, {true, 39, 3, threads});
      };
      Row busy = VariantRow(f, "one-pass-busy", threads == 1 ? "1" : "all", 1, onePass);
      busy.before = [load, onePass] {
        load->Start();
        for (const Clock::time_point until = Clock::now() + kBusyLearning; Clock::now() < until;) onePass();
      };
      busy.after = [load] { load->Stop(); };
      busy.shortestSample = kBusySample;
      registry.AddRow(std::move(busy));
    }
    registry.AddRowRatio(frame, size, "one-pass-busy all/1", RowName(f, "one-pass-busy", "all"),
                         RowName(f, "one-pass-busy", "1"), kBusyTarget);
    // One pipeline after an idle period, its time kept under a row name of
    // its own. Against one thread after the same idle period too: the
    // processor and its caches come back slowly from idleness whether or
    // not helpers are involved. Both are figures without a target: they
    // measure how fast the host's processors wake, not the code.
    auto afterIdle = [&registry, p](int threads) -> Measure {
      const std::string row = RowName(*p, "pipeline-after-idle", threads == 1 ? "plugin-1" : "plugin-all");
      return [&registry, p, threads, row] {
        SetPluginThreads(threads);
        std::this_thread::sleep_for(kIdlePeriod);
        const Clock::time_point start = Clock::now();
        DemoPipeline(*p, 3);
        KeepMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        registry.SamplesOf(row).push_back(seconds);
        return seconds;
      };
    };
    const std::string warmRow = RowName(f, "pipeline", "plugin-all");
    registry.AddRatio({frame,
                       size,
                       "pipeline after-idle/warm plugin-all",
                       afterIdle(0),
                       registry.TimeOf(warmRow),
                       0,
                       {warmRow},
                       kWideRoundsPerPass});
    registry.AddRatio({frame, size, "pipeline after-idle plugin-all/plugin-1", afterIdle(0), afterIdle(1), 0, {}});
  }
}

KIVO_BENCH_ROWS(AddThreadingRows);

}  // namespace

}  // namespace KivoBench
