/*
 * Turns the command line into a BinarizeOptions, or into an exit status when there is nothing to
 * process. DeclareOptions binds each option either directly to its final field or to a RawOptions
 * field, and its validators judge one value at a time during the parse. Resolve then interprets
 * the raw texts and checks what depends on several options, in an order where later steps use
 * earlier results. Help and version end with status 0, and a refusal from either stage goes
 * through UsageError.
 */
#include "kivo/cli/BinarizeOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <thread>

#include "kivo/cli/InputList.h"
#include "kivo/cli/NumberParsing.h"
#include "kivo/cli/OutputNames.h"
#include "kivo/cli/OutputPlan.h"
#include "kivo/cli/PageOutputs.h"
#include "kivo/cli/StandardStreams.h"
#include "kivo/cli/ThresholdOptions.h"

namespace {

constexpr const char *kVersion = "kivo-binarize " KIVO_VERSION;
// Differs from 1, which RunBatch returns when files failed, so a script can tell a wrong command
// line from a bad image.
constexpr int kUsageError = 2;

// Refuses an empty value: "-o ''" would otherwise mean no -o at all.
CLI::Validator NotEmpty(const std::string &what) {
  // In CLI11 an empty result accepts the value and other text is the refusal. The lambda copies
  // the name because it runs during the parse, long after this function has returned.
  return CLI::Validator(
      [what](std::string &value) -> std::string { return value.empty() ? "empty " + what : std::string(); }, "");
}

// Returns the status as well as printing, so a caller reports and sets its exit status in one
// statement.
int UsageError(const std::string &message) {
  std::fprintf(stderr, "kivo-binarize: %s\nRun 'kivo-binarize --help' for the options.\n", message.c_str());
  return kUsageError;
}

// Option values that cannot go straight into BinarizeOptions, because they need converting or
// depend on other options. They stay as typed, apart from the format's spelling, until Resolve
// reads them.
struct RawOptions {
  std::vector<std::string> inputs;
  std::string threshold = "39";
  std::string format;
  std::string list;
  std::string shard = "1/1";
  std::string memory;
  std::string memoryBudget;
  bool skipExisting = false;
  bool force = false;
  bool autoOrient = false;
  bool noAutoOrient = false;
  int page = 1;
  RawThresholdOptions thresholds;
};

// The options keep references to the fields of raw and options and write to them during the parse,
// so both objects must outlive it. An option that is not given leaves its field at the default set
// beforehand.
void DeclareOptions(CLI::App &app, RawOptions &raw, BinarizeOptions &options) {
  app.description(
      "Binarizes images as the Binarize Demo does: grey, threshold, then an opening (erosion and dilation)\n"
      "with a square mask. Reads BMP (colour tables applied), PBM/PGM/PPM (ASCII or binary, up to 16 bits),\n"
      "PNG, JPEG and TIFF, told by their contents; writes PGM, BMP, PPM, PNG, or 1-bit PBM, PNG or TIFF.\n"
      "The scan resolution of the input is kept in the output. Pictures are turned upright by their\n"
      "orientation tag (JPEG Exif, TIFF Orientation), as viewers show them: see --no-auto-orient.");
  app.set_version_flag("--version", kVersion);
  app.add_option("INPUT", raw.inputs, "Image files to binarize; - reads one image from standard input");
  auto *output = app.add_option("-o,--output", options.output,
                                "Output file, for a single input; - writes standard output (in the\n"
                                "--format, default pgm)")
                     ->check(NotEmpty("file name"));
  auto *outputDir = app.add_option("--output-dir", options.outputDir,
                                   "Folder for the outputs (default: beside each input), named\n"
                                   "<input stem><suffix>.<format>; created when missing")
                        ->check(NotEmpty("folder name"));
  // CLI11 makes an exclusion mutual, so declaring it on one of the two options is enough,
  // whichever comes first on the command line.
  output->excludes(outputDir);
  app.add_option("--suffix", options.suffix, "Added to the input's stem in output names (default: _bin)")
      ->check(CLI::Validator(
          [](std::string &value) -> std::string {
            // The suffix becomes part of a file name; a separator in it would move the output to
            // another folder.
            return value.find_first_of("/\\") == std::string::npos ? std::string() : "no path separator allowed";
          },
          ""));
  // The transform replaces the value by the listed spelling, so PNG1 arrives in Resolve as png1
  // and FormatOfName sees lower case only.
  app.add_option("--format", raw.format,
                 "Output format: pgm (default), bmp, ppm, png (8-bit grey), or the 1-bit formats\n"
                 "png1 (1-bit PNG), pbm (P4) and tiff (CCITT G4), in any case")
      ->transform(CLI::IsMember({"pgm", "bmp", "ppm", "png", "png1", "pbm", "tiff"}, CLI::ignore_case));
  auto *page =
      app.add_option("--page", raw.page, "TIFF: the page to read, from 1 (default 1)")->check(DecimalIn(1, 65535));
  app.add_flag("--all-pages", options.allPages,
               "Every page of a multi-page TIFF, each to the output name with -p<N> before the\n"
               "ending (from 1, as wide as the page count: x_bin-p01.pgm); a one-page input keeps its name")
      ->excludes(page);
  // This flag names the default and exists to be accepted and to exclude its opposite; Resolve
  // looks only at noAutoOrient.
  auto *autoOrient = app.add_flag("--auto-orient", raw.autoOrient,
                                  "Turn pictures upright by their orientation tag (JPEG Exif, TIFF), as\n"
                                  "viewers do (the default); a picture to be turned is held whole");
  app.add_flag("--no-auto-orient", raw.noAutoOrient, "Keep the rows as the file stores them (they stream)")
      ->excludes(autoOrient);
  app.add_flag("--strict", options.reading.strict,
               "JPEG: refuse a file for any warning, also those that other readers ignore");
  app.add_option("--max-pixels", options.reading.maxPixels,
                 "Refuse inputs whose header claims more pixels (default 1073741824, 2^30)")
      ->check(DecimalIn(1, std::int64_t{1} << 40));
  // Its share is now --memory's: refused with a line that says so.
  app.add_option("--memory-budget", raw.memoryBudget)->group("");
  auto *threshold =
      app.add_option("--threshold", raw.threshold, ThresholdHelp())
          ->check(CLI::Validator(
              [](std::string &value) -> std::string {
                int level = 0;
                // Accepts otsu or 200 and refuses 256. The parsed level is dropped here, because
                // the option stays text until Resolve knows whether it is a number or a method.
                if (IsLevelMethodName(value) || ParseDecimal(value, 0, 255, level)) return {};
                return "expected a number from 0 to 255 or otsu, triangle, isodata, li, yen, mean or minimum, not '" +
                       value + "'";
              },
              "N|otsu|triangle|isodata|li|yen|mean|minimum"));
  DeclareThresholdOptions(app, raw.thresholds)->excludes(threshold);
  app.add_option("--open", options.settings.openSize, "Mask size of the opening, 0..10 (default 3; 0 and 1: none)")
      ->check(DecimalIn(0, 10));
  app.add_option("--close", options.settings.closeSize,
                 "Mask size of a closing (dilation, then erosion) after the opening, 0..99\n"
                 "(default 0; 0 and 1: none). It removes ink thinner than the mask")
      ->check(DecimalIn(0, 99));
  app.add_option("--despeckle", options.settings.despeckleArea,
                 "Remove specks: 8-connected ink components of fewer pixels than this,\n"
                 "after the opening and closing (default 0: none)")
      ->check(DecimalIn(0, 100000000));
  app.add_flag("--weighted-grey", options.settings.weightedGrey,
               "Grey by the BT.601 weights instead of (R + 2G + B) / 4");
  app.add_flag("--invert", options.settings.invert, "Exchange black and white in the result");
  app.add_option("--list", raw.list, "File with one input path per line; - reads standard input");
  app.add_option("--jobs", options.jobs, "Files processed in parallel (default: the number of cores)")
      ->check(DecimalIn(1, 1024));
  app.add_option("--shard", raw.shard, "Process only the K-th of N slices of the inputs (by position)")
      ->check(CLI::Validator(
          [](std::string &value) -> std::string {
            // The numbers serve the check alone; Resolve parses the same text again to use them.
            int k = 0, n = 0;
            return ParseShard(value, k, n) ? std::string() : "expected K/N with 1 <= K <= N, not '" + value + "'";
          },
          "K/N"));
  app.add_option("--memory", raw.memory,
                 "Memory the jobs share, in bytes or with K, M, G or T (default: what the\n"
                 "memory limits and the physical memory allow); a job waits for its file's share.\n"
                 "A streamed file holds a few rows, and up to the budget over the jobs for a\n"
                 "picture decoded whole or a grey image kept for an automatic level")
      ->check(CLI::Validator(
          [](std::string &value) -> std::string {
            std::uint64_t bytes = 0;
            return ParseByteCount(value, bytes) ? std::string()
                                                : "expected a byte count such as 4G, not '" + value + "'";
          },
          "N[K|M|G|T]"));
  // The two flags contradict each other and cannot be combined. With neither, an existing output
  // is refused.
  auto *skip = app.add_flag("--skip-existing", raw.skipExisting, "Leave inputs whose output exists");
  auto *force = app.add_flag("--force", raw.force, "Replace existing outputs (never an input)");
  skip->excludes(force);
  app.add_flag("-q,--quiet", options.quiet, "No progress, summary or verbose lines; errors only");
  app.add_flag("-v,--verbose", options.verbose, "One line per file with the threshold used");
}

// The checks that involve several options; a message, or empty when fine.
std::string Resolve(RawOptions &raw, BinarizeOptions &options) {
  if (!raw.memoryBudget.empty())
    return "--memory-budget was replaced by --memory (a byte count such as 512M): the memory the jobs share,\n"
           "of which each streamed file may hold its job's part";
  // Must come before the next test: it fills the otsu, automatic and local settings, which chosen
  // then sees, being a reference to the same object.
  const std::string thresholdProblem = ResolveThreshold(raw.threshold, raw.thresholds, options.settings);
  if (!thresholdProblem.empty()) return thresholdProblem;
  const BinarizeSettings &chosen = options.settings;
  // The text is a plain level only when no automatic or local method was chosen, so it is read as
  // a number only then.
  if (!chosen.otsu && !chosen.automatic && !chosen.local)
    ParseDecimal(raw.threshold, 0, 255, options.settings.threshold);
  options.existing =
      raw.force ? ExistingOutput::eReplace : (raw.skipExisting ? ExistingOutput::eSkip : ExistingOutput::eRefuse);
  // Pages count from 1 for the user and from 0 for the reader: --page 3 becomes 2.
  options.reading.page = raw.page - 1;
  options.reading.autoOrient = !raw.noAutoOrient;
  if (!raw.format.empty()) options.format = FormatOfName(raw.format);
  // Without --memory the field stays 0, which RunBatch takes as the sign to compute a default
  // budget.
  if (!raw.memory.empty()) ParseByteCount(raw.memory, options.memory);
  if (options.output == "-") {
    // Standard output has no ending: --format, or the default, says it.
  } else if (!options.output.empty()) {
    OutputFormat byEnding;
    if (!FormatOfFileName(options.output, byEnding)) {
      return "-o: unknown ending of " + options.output + " (expected .pgm, .bmp, .ppm, .png, .pbm or .tif)";
    }
    // png1 is written to a .png name.
    if (byEnding == OutputFormat::ePng && options.format == OutputFormat::ePng1) byEnding = OutputFormat::ePng1;
    // A conflict needs an explicit --format: with pgm, x.png is refused, but without --format the
    // ending alone decides and x.png gives 8-bit PNG. For png1 the ending was adjusted just above,
    // so x.png passes.
    if (!raw.format.empty() && byEnding != options.format) {
      return "-o: the ending of " + options.output + " does not match --format " + raw.format;
    }
    options.format = byEnding;
  }

  options.allInputs = raw.inputs;
  if (!raw.list.empty()) {
    std::string failure;
    if (!ReadInputList(raw.list, options.allInputs, failure)) return "--list: " + failure;
  }
  if (options.allInputs.empty()) return "no input files (give INPUT... or --list FILE)";
  // Tested before the general rules for -o and standard input, so that this combination gets the
  // message that names --all-pages.
  if (options.allPages && (options.output == "-" || std::find(options.allInputs.begin(), options.allInputs.end(),
                                                              "-") != options.allInputs.end())) {
    return "--all-pages: standard input and standard output carry one image (name the files)";
  }
  // Counts the inputs before sharding. Two inputs with --shard 1/2 are refused too, although this
  // shard would hold only one; otherwise every shard would write the same file.
  if (!options.output.empty() && options.allInputs.size() != 1) {
    return "-o takes exactly one input; use --output-dir for several";
  }
  // With -o given, the check above has left exactly one input. Standard input therefore passes
  // only as the sole input and is never asked for two images.
  if (std::find(options.allInputs.begin(), options.allInputs.end(), "-") != options.allInputs.end()) {
    if (raw.list == "-") return "-: standard input cannot hold both the list and an image";
    if (options.output.empty()) return "-: the image from standard input needs -o FILE (or -o - for standard output)";
  }
  // The text has passed the option's check or is the default 1/1, which keeps the whole list in
  // one slice.
  int k = 1, n = 1;
  ParseShard(raw.shard, k, n);
  options.inputs = ShardOf(options.allInputs, k, n);
  // Comes before the clash test because with --all-pages the output names contain page numbers as
  // wide as the page count.
  CountInputPages(options);
  return OutputClashes(options);
}

}  // namespace

// Both PNG formats share one ending, so a file name alone cannot tell them apart. The switch has
// no default, which lets a compiler warn when a new format is not handled.
const char *EndingOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::eBmp:
      return ".bmp";
    case OutputFormat::ePpm:
      return ".ppm";
    case OutputFormat::ePng:
    case OutputFormat::ePng1:
      return ".png";
    case OutputFormat::ePbm:
      return ".pbm";
    case OutputFormat::eTiff:
      return ".tif";
    case OutputFormat::ePgm:
      break;
  }
  return ".pgm";
}

// Sets the default job count before the parse so that --jobs can replace it. hardware_concurrency
// may return 0 when the count is unknown, hence the minimum of 1. Every path sets exitStatus, also
// the successful one.
bool ParseCommandLine(int argc, char **argv, BinarizeOptions &options, int &exitStatus) {
  // Each file runs on one thread, and the performance plug-in works on the
  // calling thread, so one job per core keeps every core busy and none
  // oversubscribed.
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  CLI::App app("kivo-binarize", "kivo-binarize");
  RawOptions raw;
  DeclareOptions(app, raw, options);
  try {
    // CLI11 throws for help and version requests as well as for errors; only the requests carry
    // exit code 0.
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    if (error.get_exit_code() == 0) {  // --help or --version
      // Has to precede app.exit, which prints the help or version text to standard output.
      RestoreStandardOutput();
      exitStatus = app.exit(error);
      return false;
    }
    // Uses the command's own status 2 for every parse error in place of CLI11's various codes.
    exitStatus = UsageError(error.what());
    return false;
  }
  const std::string problem = Resolve(raw, options);
  if (!problem.empty()) {
    exitStatus = UsageError(problem);
    return false;
  }
  exitStatus = 0;
  return true;
}
