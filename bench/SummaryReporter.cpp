/*
 * Collects one time per benchmark while the console output runs, then prints tables computed from
 * those times. ReportRuns fills medians_ under names of the form frame/size/operation/variant;
 * PrintSummary splits these names for the first table and builds them again to look up the ratios
 * and the scaling. It therefore has to come after the runs, and a benchmark that did not run or
 * failed just leaves its lines out.
 */
#include "bench/SummaryReporter.h"

#include <cstdio>
#include <vector>

#include "bench/BenchFrames.h"

namespace KivoBench {

namespace {

// name = frame/size/operation/variant
struct Name {
  std::string frame, size, operation, variant;
};

// A name with fewer than four parts leaves the later fields empty; text after a fourth slash is
// dropped.
Name Split(const std::string &name) {
  Name parts;
  std::string *fields[] = {&parts.frame, &parts.size, &parts.operation, &parts.variant};
  std::size_t from = 0;
  for (std::string *field : fields) {
    const std::size_t slash = name.find('/', from);
    *field = name.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    // Without this stop, npos + 1 would wrap to 0 and the next field would start at the name's
    // beginning again.
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return parts;
}

// The two names must match the registered operation and variant exactly, or the ratio is silently
// left out.
struct Ratio {
  const char *label;
  const char *numerator;     // operation/variant
  const char *denominator;   // operation/variant
  double target;             // at most this; 0 for none
  bool targetAtLargestSize;  // the target holds at 4096x3072 too
};

// The targets hold for the scene's frames; random frames are shown beside.
constexpr Ratio kRatios[] = {
    {"pipeline plugin/opencv", "pipeline/plugin", "pipeline/opencv", 0.25, false},
    {"pipeline builtin/opencv", "pipeline/builtin", "pipeline/opencv", 6.0, true},
    {"pipeline plugin/memcpy", "pipeline/plugin", "copy-frame/memcpy", 2.5, true},
    {"pipeline plugin/floor", "pipeline/plugin", "read-frame/floor", 0, false},
    {"pipeline builtin/plugin", "pipeline/builtin", "pipeline/plugin", 0, false},
    {"convert builtin/plugin", "convert/builtin", "convert/plugin", 0, false},
    {"threshold builtin/plugin", "threshold/builtin", "threshold/plugin", 0, false},
    {"erode builtin/plugin", "erode/builtin", "erode/plugin", 0, false},
    {"dilate builtin/plugin", "dilate/builtin", "dilate/plugin", 0, false},
};

constexpr const char *kScaledOperations[] = {"pipeline/builtin", "pipeline/plugin", "pipeline/opencv",
                                             "copy-frame/memcpy"};

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run> &runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run &run : runs) {
    if (run.error_occurred) continue;
    // Repeated benchmarks report each repetition and then aggregates, of which the median alone is
    // kept. One repetition has no aggregates, so its single run stands in for the median.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    // function_name lacks suffixes such as "/real_time", so the key keeps its four parts. Dividing
    // by the unit's multiplier gives seconds: 250 us / 1e6 = 0.00025.
    if (median || single)
      medians_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
}

void SummaryReporter::PrintSummary(const RunFacts &facts) const {
  std::printf("\n== kivo benchmark summary, format 1 ==\n");
  std::printf("plug-in: %s; variants agree: %s; opencv: %s; floor: %s\n", facts.pluginLoaded ? "loaded" : "NOT LOADED",
              facts.variantsAgree ? "yes" : "NO", facts.openCv ? "single-threaded" : "not built", facts.floorLoads);

  std::printf("\n%-8s %-10s %-16s %-8s %12s %10s\n", "#frame", "size", "operation", "variant", "median_us",
              "ns_per_px");
  for (const auto &[name, seconds] : medians_) {
    const Name n = Split(name);
    // Stays 0 when the size is not in kFrameSizes; the column then shows 0 instead of dividing by
    // zero.
    long long pixels = 0;
    for (const FrameSize &size : kFrameSizes)
      if (size.Name() == n.size) pixels = size.Pixels();
    std::printf("%-8s %-10s %-16s %-8s %12.2f %10.4f\n", n.frame.c_str(), n.size.c_str(), n.operation.c_str(),
                n.variant.c_str(), seconds * 1e6, pixels > 0 ? seconds * 1e9 / pixels : 0.0);
  }

  // The -1 for a missing name lets callers skip it with the same test that keeps zero out of a
  // division.
  auto median = [&](const std::string &frame, const FrameSize &size, const std::string &operationVariant) {
    const auto found = medians_.find(frame + "/" + size.Name() + "/" + operationVariant);
    return found == medians_.end() ? -1.0 : found->second;
  };

  std::printf("\n%-8s %-10s %-26s %8s %8s %s\n", "#frame", "size", "ratio", "value", "target", "status");
  for (const char *frame : {"scene", "random"})
    for (const FrameSize &size : kFrameSizes)
      for (const Ratio &ratio : kRatios) {
        const double top = median(frame, size, ratio.numerator), bottom = median(frame, size, ratio.denominator);
        if (top <= 0 || bottom <= 0) continue;
        const double value = top / bottom;
        // A ratio that is not judged still prints its value, with "-" as target and no status.
        // With a target of 0.25, 300 us against 1500 us gives 0.2, "met".
        const bool judged =
            ratio.target > 0 && std::string(frame) == "scene" && (ratio.targetAtLargestSize || size.width < 4096);
        char target[16] = "-";
        if (judged) std::snprintf(target, sizeof target, "<=%.2f", ratio.target);
        std::printf("%-8s %-10s %-26s %8.3f %8s %s\n", frame, size.Name().c_str(), ratio.label, value, target,
                    judged ? (value <= ratio.target ? "met" : "MISSED") : "");
      }

  std::printf("\n%-8s %-10s %-26s %8s  (ns per pixel relative to %s; 1 = linear)\n", "#frame", "size", "scaling",
              "value", kFrameSizes[0].Name().c_str());
  for (const char *frame : {"scene", "random"})
    for (const char *operation : kScaledOperations) {
      const double base = median(frame, kFrameSizes[0], operation);
      if (base <= 0) continue;
      for (const FrameSize &size : kFrameSizes) {
        // The first size is the base, and would always give 1.
        if (size.Name() == kFrameSizes[0].Name()) continue;
        const double t = median(frame, size, operation);
        if (t <= 0) continue;
        // 0.3 ms for 300,000 pixels is 1 ns per pixel; 15 ms for 12,000,000 is 1.25 ns, so the
        // value is 1.25.
        const double value = (t / size.Pixels()) / (base / kFrameSizes[0].Pixels());
        std::printf("%-8s %-10s %-26s %8.3f\n", frame, size.Name().c_str(), operation, value);
      }
    }
  std::fflush(stdout);
}

}  // namespace KivoBench
