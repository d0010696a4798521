// Measures the demo's real frame rate: whole passes of its frame loop (pump,
// capture, processing, labels, SetImage and the paint that the next pump
// delivers) on a real window. Runs the demo itself on "tool_scene.bmp" and
// notes the time of every capture; after a warm-up, each block of passes is
// one round, priced against the goal for the demo's frame rate (so at most 1
// meets it). With the plug-in beside the program, the plug-in takes its
// calls.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/probes/ProbeRuns.h"
#include "kivo/app/BinarizeDemo.h"
#include "kivo/capture/BitmapCapture.h"
#include "kivo/processing/detail/PluginTable.h"

using namespace kivo::detail;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpPasses = 200, kPassesPerRound = 50;
// The goal in passes per second, with the plug-in and without: twice the
// rate of a loop that converts and repaints every pass (docs/benchmarks.md).
constexpr double kGoalWithPlugin = 848, kGoalBuiltIn = 860;
// The window system this probe is built with (bench/probes/CMakeLists.txt).
const std::string kWindowSystem = KIVO_PROBED_WINDOW_SYSTEM;

// The bitmap capture, noting when each pass asks for its frame and ending
// the loop after a given number of frames.
class CTimedCapture : public CVideoCaptureInterface {
 public:
  explicit CTimedCapture(int frames) : remaining(frames), source("tool_scene.bmp", nullptr) {
    times.reserve(static_cast<std::size_t>(frames) + 1);
  }
  bool OpenCamera() override { return source.OpenCamera(); }
  void CloseCamera() override { source.CloseCamera(); }
  bool CaptureImage(CRasterImage **images) override {
    times.push_back(Clock::now());
    return remaining-- > 0 && source.CaptureImage(images);
  }
  int GetWidth() override { return source.GetWidth(); }
  int GetHeight() override { return source.GetHeight(); }
  int GetType() override { return source.GetType(); }
  int GetNumberOfCameras() override { return source.GetNumberOfCameras(); }

  std::vector<Clock::time_point> times;

 private:
  int remaining;
  CBitmapCapture source;
};

class CProbedDemo : public CBinarizeDemo {
 public:
  using CBinarizeDemo::Run;
};

bool PluginLoaded() {
  for (const PluginEntry entry : pluginTable)
    if (entry != nullptr) return true;
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  ProbeOptions options;
  if (!ParseProbeOptions(argc, argv, options)) return 1;
  // The loop shares the machine with the window system's own processes, so
  // its rounds vary widely: each run takes as many as the benchmark's ratios
  // that vary most.
  const int roundsPerRun = options.rounds * KivoBench::kWideRoundsPerPass;
  const int rounds = options.runs * roundsPerRun;
  CTimedCapture capture(kWarmUpPasses + rounds * kPassesPerRound);
  CProbedDemo demo;
  const int status = demo.Run(capture);
  if (status != 0) return status;
  if (capture.times.size() <= static_cast<std::size_t>(kWarmUpPasses + rounds * kPassesPerRound)) {
    std::printf("error: the demo's window closed after %zu passes\n", capture.times.size());
    return 1;
  }
  const bool plugin = PluginLoaded();
  const double goal = 1 / (plugin ? kGoalWithPlugin : kGoalBuiltIn);  // seconds per pass
  KivoBench::Ratio ratio;
  ratio.frame = "scene";
  ratio.size = "640x480";
  ratio.label = "demo-pass " + kWindowSystem + (plugin ? "-plugin" : "-builtin") + "/goal";
  // A figure without a target: under Wine the pass drifts with when Wine's
  // server and the X server get to run, which says nothing of the code.
  ratio.target = 0;
  std::vector<KivoBench::RunResult> runs(static_cast<std::size_t>(options.runs));
  for (KivoBench::RunResult &run : runs) run.ratioRounds.resize(1);  // the one ratio
  for (int k = 0; k < rounds; ++k) {
    const std::size_t from = static_cast<std::size_t>(kWarmUpPasses + k * kPassesPerRound);
    const double seconds =
        std::chrono::duration<double>(capture.times[from + kPassesPerRound] - capture.times[from]).count();
    runs[static_cast<std::size_t>(k / roundsPerRun)].ratioRounds[0].push_back(seconds / kPassesPerRound / goal);
  }
  std::printf("%.0f passes per second over %d passes\n",
              rounds * kPassesPerRound /
                  std::chrono::duration<double>(capture.times[kWarmUpPasses + rounds * kPassesPerRound] -
                                                capture.times[kWarmUpPasses])
                      .count(),
              rounds * kPassesPerRound);
  return ReportProbeRuns(options, {ratio}, runs);
}
