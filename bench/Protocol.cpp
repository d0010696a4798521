#include "bench/Protocol.h"

#include <chrono>

namespace KivoBench {

namespace {

using Clock = std::chrono::steady_clock;

// A sample lasts at least this long, so that the clock's resolution and a
// single interruption weigh little.
constexpr double kShortestSample = 2e-3;
// Rows slower than this per iteration are sampled without a warm-up
// iteration: the caches hold none of their frame anyway.
constexpr double kLongestWarmUp = 20e-3;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double TimeIterations(const Row &row, long long iterations) {
  if (row.reset) {
    Clock::duration total{};
    for (long long i = 0; i < iterations; ++i) {
      row.reset();
      const Clock::time_point start = Clock::now();
      row.body();
      KeepMemory();
      total += Clock::now() - start;
    }
    return Seconds(total);
  }
  const Clock::time_point start = Clock::now();
  for (long long i = 0; i < iterations; ++i) {
    row.body();
    KeepMemory();
  }
  return Seconds(Clock::now() - start);
}

}  // namespace

void Registry::AddRow(Row row) {
  std::string name = row.name;
  rows_[name] = std::move(row);
}

Measure Registry::TimeOf(const std::string &rowName) {
  return [this, rowName] { return Sample(rowName); };
}

double Registry::Sample(const std::string &rowName) {
  const Row &row = rows_.at(rowName);
  if (row.before) row.before();
  long long &iterations = iterationsPerSample_[rowName];
  if (iterations == 0) {
    // Calibration, once per row: double the count until a sample is long
    // enough. A row slower than kLongestWarmUp gets no warm-up iteration
    // later (-1 marks it): the caches hold none of its frame anyway.
    const double once = TimeIterations(row, 1);
    iterations = once >= kLongestWarmUp ? -1 : 1;
    const double shortest = row.shortestSample > 0 ? row.shortestSample : kShortestSample;
    for (double t = once; iterations > 0 && t < shortest; t = TimeIterations(row, iterations)) iterations *= 2;
  } else if (iterations > 0) {
    TimeIterations(row, 1);  // warm-up: the measure before this one filled the caches with its own data
  }
  const long long timed = iterations > 0 ? iterations : 1;
  const double perIteration = TimeIterations(row, timed) / static_cast<double>(timed);
  if (row.after) row.after();
  samples_[rowName].push_back(perIteration);
  return perIteration;
}

void Registry::AddRowRatio(const std::string &frame, const std::string &size, const std::string &label,
                           const std::string &numeratorRow, const std::string &denominatorRow, double target,
                           int roundsPerPass) {
  AddRatio({frame,
            size,
            label,
            TimeOf(numeratorRow),
            TimeOf(denominatorRow),
            target,
            {numeratorRow, denominatorRow},
            roundsPerPass});
}

void Registry::DropIncompleteRatios() {
  std::vector<Ratio> kept;
  for (Ratio &ratio : ratios_) {
    bool complete = true;
    for (const std::string &row : ratio.rows) complete = complete && HasRow(row);
    if (complete) kept.push_back(std::move(ratio));
  }
  ratios_.swap(kept);
}

void Registry::AddRatio(Ratio ratio) { ratios_.push_back(std::move(ratio)); }

std::map<std::string, std::vector<double>> Registry::TakeSamples() {
  std::map<std::string, std::vector<double>> taken;
  taken.swap(samples_);
  return taken;
}

void Registry::Filter(const std::string &filter) {
  if (filter.empty()) return;
  std::vector<Ratio> kept;
  for (Ratio &ratio : ratios_)
    if (RatioMatches(ratio, filter)) kept.push_back(std::move(ratio));
  ratios_.swap(kept);
}

bool RatioMatches(const Ratio &ratio, const std::string &filter) {
  return (ratio.frame + "/" + ratio.size + " " + ratio.label).find(filter) != std::string::npos;
}

std::vector<RowSource> &RowSources() {
  static std::vector<RowSource> sources;
  return sources;
}

RunResult RunRounds(Registry &registry, int passes, const std::function<void(int pass)> &progress) {
  const std::vector<Ratio> &ratios = registry.Ratios();
  RunResult result;
  result.ratioRounds.assign(ratios.size(), {});
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < ratios.size(); ++i) {
      std::vector<double> &rounds = result.ratioRounds[i];
      for (int k = 0; k < ratios[i].roundsPerPass; ++k) {
        // Alternate which of the two goes first, so that a drift in the
        // machine's speed within a round favours neither.
        double top = 0, bottom = 0;
        if (rounds.size() % 2 == 0) {
          top = ratios[i].numerator();
          bottom = ratios[i].denominator();
        } else {
          bottom = ratios[i].denominator();
          top = ratios[i].numerator();
        }
        rounds.push_back(bottom > 0 ? top / bottom : 0);
      }
    }
    if (progress) progress(pass);
  }
  result.rowSamples = registry.TakeSamples();
  return result;
}

}  // namespace KivoBench
