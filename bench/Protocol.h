#pragma once
// The measuring protocol. A row is one piece of work (one iteration) that
// can be timed; a ratio divides one measure by another. Every ratio is
// measured in alternating rounds: in each round its two measures are taken
// back to back, in the opposite order from the round before, and the round
// gives one value. A pass over the ratios takes one round of each, or more
// of a ratio whose rounds vary widely (threads, idleness). A ratio's figure
// is the median of its rounds, with the middle half of them beside it. The
// whole protocol runs several times; a verdict against a target stands only
// when the runs agree.
//
// Adding rows: a file of the benchmark defines a function that adds its
// rows and ratios to the registry and names it with KIVO_BENCH_ROWS; the
// function is called once, after the frames exist and before any timing.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

// The plug-in slots a row's work is expected to hand to the plug-in, each
// call taken (checked before timing, Checks.h).
enum EntryBits : unsigned {
  eNoEntries = 0,
  eConvertEntry = 1,
  eThresholdEntry = 2,
  eErodeEntry = 4,
  eDilateEntry = 8,
  ePipelineEntries = 15,
};

struct Row {
  std::string name;              // "<frame>/<size>/<operation>/<variant>", e.g. "scene/640x480/pipeline/plugin-1"
  std::function<void()> body;    // one iteration
  long long pixels = 0;          // for the time per pixel; 0 for none
  std::function<void()> before;  // untimed, before each sample (may be empty)
  std::function<void()> after;   // untimed, after each sample (may be empty)
  // Untimed, before every iteration (may be empty): for work that must start
  // from the same state each time, such as a command that writes files.
  std::function<void()> reset;
  unsigned entries = eNoEntries;  // entries that must take every call of body
  // Images the body writes. Rows of one frame, size and operation that name
  // outputs must leave the same bytes in them (the check before timing).
  std::vector<CRasterImage *> outputs;
  double shortestSample = 0;  // seconds; 0 for the default
};

// Seconds per iteration of something, taken once per round.
using Measure = std::function<double()>;

struct Ratio {
  std::string frame, size;  // where it was measured ("-" for none)
  std::string label;        // e.g. "pipeline plugin-1/opencv-1"
  Measure numerator, denominator;
  double target = 0;  // at most this; 0 for no target
  // Rows the measures time; a ratio is left out when one of them is missing
  // (another file's rows, or OpenCV not built).
  std::vector<std::string> rows;
  // Rounds of this ratio in each pass: more for one whose rounds vary so
  // widely that the median of one round a pass would differ from run to run.
  int roundsPerPass = 1;
};

// Whether a ratio's "frame/size label" contains filter (empty: every ratio).
bool RatioMatches(const Ratio &ratio, const std::string &filter);

// Rounds per pass for the plug-in's ratios with a target (threads, idle
// periods, the largest frames): their rounds vary widely.
inline constexpr int kWideRoundsPerPass = 15;

class Registry {
 public:
  // A row, timed by TimeOf(name).
  void AddRow(Row row);
  bool HasRow(const std::string &name) const { return rows_.count(name) != 0; }
  const Row &RowNamed(const std::string &name) const { return rows_.at(name); }
  const std::map<std::string, Row> &Rows() const { return rows_; }

  // Seconds per iteration of a row, from one sample: the row's before
  // hook, one untimed iteration, as many timed iterations as make the
  // sample long enough, the after hook. Every sample's value is also kept
  // for the row's own median.
  Measure TimeOf(const std::string &rowName);

  // A ratio of two rows measured back to back.
  void AddRowRatio(const std::string &frame, const std::string &size, const std::string &label,
                   const std::string &numeratorRow, const std::string &denominatorRow, double target = 0,
                   int roundsPerPass = 1);
  void AddRatio(Ratio ratio);
  // Drops the ratios whose rows are missing; called once all rows exist.
  void DropIncompleteRatios();
  const std::vector<Ratio> &Ratios() const { return ratios_; }

  // A row's samples (seconds per iteration) in the run in progress.
  std::vector<double> &SamplesOf(const std::string &rowName) { return samples_[rowName]; }
  std::map<std::string, std::vector<double>> TakeSamples();

  // Keep only rows and ratios whose names contain filter (empty: all).
  void Filter(const std::string &filter);

 private:
  double Sample(const std::string &rowName);

  std::map<std::string, Row> rows_;
  std::map<std::string, long long> iterationsPerSample_;
  std::map<std::string, std::vector<double>> samples_;
  std::vector<Ratio> ratios_;
};

using RowSource = void (*)(Registry &registry, std::vector<BenchFrame> &frames);

// Every function named by KIVO_BENCH_ROWS, in no particular order.
std::vector<RowSource> &RowSources();

struct RowSourceRegistration {
  explicit RowSourceRegistration(RowSource source) { RowSources().push_back(source); }
};

#define KIVO_BENCH_ROWS(function) static const ::KivoBench::RowSourceRegistration kivoBenchRows_##function(function)

// One run of the protocol, passes passes over the ratios: each ratio's value
// in every round.
struct RunResult {
  std::vector<std::vector<double>> ratioRounds;           // [ratio][round]
  std::map<std::string, std::vector<double>> rowSamples;  // seconds per iteration
};

RunResult RunRounds(Registry &registry, int passes, const std::function<void(int pass)> &progress);

// Keeps the compiler from dropping work whose result nobody reads.
inline void KeepMemory() { asm volatile("" ::: "memory"); }

}  // namespace KivoBench
