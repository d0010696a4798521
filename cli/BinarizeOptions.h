#pragma once
// What one run of the batch binarization command does, from its command line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kivo/codecs/RowStreams.h"
#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/LocalThresholds.h"

// ePng1: 1-bit PNG. ePbm and eTiff (CCITT G4) are 1-bit files too.
enum class OutputFormat { ePgm, eBmp, ePpm, ePng, ePbm, eTiff, ePng1 };

// What happens to an output file that already exists.
enum class ExistingOutput { eRefuse, eSkip, eReplace };

// The demo's per-frame parameters.
struct BinarizeSettings {
  int threshold = 39;  // the demo's start value
  bool otsu = false;   // choose the threshold per file instead
  int openSize = 3;    // mask size of the opening, 0..10 as the demo's trackbar
  bool weightedGrey = false;
  // The clean-ups after the opening, both off by default.
  int closeSize = 0;      // mask size of the closing; below 2: none
  int despeckleArea = 0;  // ink components smaller than this go; below 2: none
  // Another automatic level than Otsu's; a local threshold instead of any
  // level.
  std::optional<GlobalLevelMethod> automatic;
  std::optional<LocalThresholdParameters> local;
  bool invert = false;  // black and white exchanged in the result
};

struct BinarizeOptions {
  std::vector<std::string> allInputs;  // every input named, before sharding
  std::vector<std::string> inputs;     // this shard's inputs, in list order
  std::string output;                  // -o: the one output file
  std::string outputDir;               // --output-dir; empty: beside each input
  std::string suffix = "_bin";
  // The temporary files behind "-" and "-o -" (shown as "-"); empty without.
  std::string standardInputFile;
  std::string standardOutputFile;
  OutputFormat format = OutputFormat::ePgm;
  BinarizeSettings settings;
  int jobs = 1;
  std::uint64_t memory = 0;  // --memory: the jobs' memory budget; 0: what the system allows
  ExistingOutput existing = ExistingOutput::eRefuse;
  bool quiet = false;
  bool verbose = false;
  ReadOptions reading;  // --page, --strict, --max-pixels, --no-auto-orient
  // --all-pages: every page of an input, each to its own output; the page
  // count of each input, counted before any file is read.
  bool allPages = false;
  std::unordered_map<std::string, int> pageCounts;
  // What one file may hold while it streams (a picture decoded whole, a
  // grey image kept for an automatic level): the run's memory budget shared
  // by its jobs, set when the run starts.
  std::uint64_t fileMemory = std::uint64_t{256} << 20;
};

// The ending of a format's files, with its dot.
const char *EndingOf(OutputFormat format);

// Reads the command line, the input list included. Returns true with options
// filled when files are to be processed; otherwise false with exitStatus 0
// (help or version printed on standard output) or 2 (a usage error, one
// message naming the option on standard error; nothing is processed).
bool ParseCommandLine(int argc, char **argv, BinarizeOptions &options, int &exitStatus);
