// Whole commands over the same files, in the benchmark's paired rounds:
// kivo-binarize beside libvips' vips command and ImageMagick's convert (a
// process per file, one after another and on every processor through
// xargs) and beside OpenCV's C++ loop in this program (one thread). Three
// jobs: 200 colour PNG files of 640x480 and 20 colour JPEG files of
// 4096x3072 to PNG, and one grey PNG of 50000x50000 to a 1-bit PNG. Each
// iteration is one whole job, its start-ups included, into an emptied
// output folder. scripts/run-benchmarks.sh makes the inputs and hands the
// rounds to the benchmark's summary.
//
// vips does less of the work: one command per file is one operation, the
// colour file's threshold (no grey, no opening); convert and OpenCV do all
// of it (grey, threshold, opening 3).
//
// Usage: kivo_command_probe --inputs=DIR [--runs=N] [--rounds=N] [--rounds-file=PATH]
//   DIR holds png640/, png640.txt, jpeg4096/, jpeg4096.txt and grey50000.png

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/Protocol.h"
#include "bench/probes/ProbeRuns.h"

#if defined(KIVO_HAVE_OPENCV_CODECS)
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using KivoBench::Registry;
using KivoBench::Row;

struct Job {
  std::string frame, size;  // "batch-png", "640x480"
  std::string inputs;       // the list file, or the one input
  bool list = true;
  std::string outputs;  // emptied before every iteration
  std::string format;   // kivo-binarize's output format
};

// text as one word of the shell.
std::string Quoted(const std::string &text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool Available(const char *tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0;
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void EmptyFolder(const std::string &folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
}

// A row that runs command through the shell; a failed run stops the program.
Row CommandRow(const Job &job, const std::string &variant, const std::string &command) {
  Row row;
  row.name = job.frame + "/" + job.size + "/command/" + variant;
  row.reset = [folder = job.outputs] { EmptyFolder(folder); };
  row.body = [command] {
    if (std::system(command.c_str()) == 0) return;
    std::fprintf(stderr, "error: the command failed: %s\n", command.c_str());
    std::abort();
  };
  return row;
}

// A command per input file, one after another or parallel at a time; in
// the command, $in is the input and $out the output, a PNG file of the
// input's name in the output folder.
std::string PerFile(const Job &job, const std::string &command, int parallel) {
  const std::string each = "in=$0; name=${in##*/}; out=$1/${name%.*}.png; " + command;
  // Each process on one thread: the parallel runs take the processors.
  return "VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 xargs -a " + Quoted(job.inputs) + " -d '\\n' -P " +
         std::to_string(parallel) + " -I{} sh -c " + Quoted(each) + " {} " + Quoted(job.outputs) + " >/dev/null";
}

std::string Kivo(const Job &job, int jobs) {
  return Quoted(KIVO_BINARIZE_COMMAND) + " --quiet --threshold 128 --open 3 --jobs " + std::to_string(jobs) +
         " --format " + job.format + " --output-dir " + Quoted(job.outputs) + (job.list ? " --list " : " ") +
         Quoted(job.inputs) + " >/dev/null 2>&1";
}

#if defined(KIVO_HAVE_OPENCV_CODECS)
// OpenCV's C++ loop over the job's files on one thread: read, grey,
// threshold (OpenCV sets pixels above its level: 127 is ">= 128"), opening
// with a 3x3 rectangle, write.
Row OpenCvRow(const Job &job) {
  auto files = std::make_shared<std::vector<std::string>>();
  std::ifstream list(job.inputs);
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) files->push_back(line);
  Row row;
  row.name = job.frame + "/" + job.size + "/command/opencv-loop";
  row.before = [] { cv::setNumThreads(0); };
  row.reset = [folder = job.outputs] { EmptyFolder(folder); };
  row.body = [files, outputs = job.outputs] {
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    cv::Mat colour, grey, binary, opened;
    for (std::size_t i = 0; i < files->size(); ++i) {
      colour = cv::imread((*files)[i], cv::IMREAD_COLOR);
      cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
      cv::threshold(grey, binary, 127, 255, cv::THRESH_BINARY);
      cv::morphologyEx(binary, opened, cv::MORPH_OPEN, kernel);
      if (cv::imwrite(outputs + "/opencv" + std::to_string(i) + ".png", opened)) continue;
      std::fprintf(stderr, "error: OpenCV could not write into %s\n", outputs.c_str());
      std::abort();
    }
  };
  return row;
}
#endif

void AddBatchJob(Registry &registry, const Job &job) {
  const std::string one = job.frame + "/" + job.size + "/command/";
  const std::string cores = std::to_string(Cores());
  registry.AddRow(CommandRow(job, "kivo-1", Kivo(job, 1)));
  registry.AddRow(CommandRow(job, "kivo-all", Kivo(job, Cores())));
  const struct {
    const char *tool, *name, *command;
  } others[] = {
      {"vips", "vips", "vips relational_const \"$in\" \"$out\" moreeq 128"},
      {"/usr/bin/convert", "convert",
       "/usr/bin/convert \"$in\" -colorspace Gray -threshold 50% -morphology Open Square:1 \"$out\""},
  };
  for (const auto &other : others) {
    if (!Available(other.tool)) {
      std::printf("note: %s is not installed; its rows are left out\n", other.tool);
      continue;
    }
    const std::string name = other.name;
    registry.AddRow(CommandRow(job, name + "-1", PerFile(job, other.command, 1)));
    registry.AddRow(CommandRow(job, name + "-all", PerFile(job, other.command, Cores())));
    // Files per second at least the other's: kivo's time at most the other's.
    registry.AddRowRatio(job.frame, job.size, "kivo-1/" + name + "-1", one + "kivo-1", one + name + "-1", 1);
    registry.AddRowRatio(job.frame, job.size, "kivo-all/" + name + "-all", one + "kivo-all", one + name + "-all", 1);
  }
#if defined(KIVO_HAVE_OPENCV_CODECS)
  registry.AddRow(OpenCvRow(job));
  registry.AddRowRatio(job.frame, job.size, "kivo-1/opencv-loop", one + "kivo-1", one + "opencv-loop", 1);
#endif
}

// The large file streams through both: threshold and opening 3 to a 1-bit
// PNG for kivo-binarize, the threshold alone for vips (one command is one
// operation), on one thread each.
void AddLargeJob(Registry &registry, const Job &job) {
  const std::string one = job.frame + "/" + job.size + "/command/";
  registry.AddRow(CommandRow(job, "kivo-1", Kivo(job, 1)));
  if (!Available("vips")) return;
  registry.AddRow(CommandRow(job, "vips-1",
                             "VIPS_CONCURRENCY=1 vips relational_const " + Quoted(job.inputs) + " " +
                                 Quoted(job.outputs + "/grey50000.png[bitdepth=1]") + " moreeq 128"));
  registry.AddRowRatio(job.frame, job.size, "kivo-1/vips-1 threshold", one + "kivo-1", one + "vips-1", 1);
}

}  // namespace

int main(int argc, char **argv) {
  std::string inputs;
  std::vector<char *> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--inputs=", 9) == 0)
      inputs = argv[i] + 9;
    else
      rest.push_back(argv[i]);
  }
  ProbeOptions options;
  if (!ParseProbeOptions(static_cast<int>(rest.size()), rest.data(), options)) return 1;
  if (inputs.empty()) {
    std::printf("error: --inputs=DIR is needed\n");
    return 1;
  }
  const std::string outputs = (std::filesystem::temp_directory_path() / "kivo-command-probe").string();
  Registry registry;
  AddBatchJob(registry, {"batch-png", "640x480", inputs + "/png640.txt", true, outputs, "png"});
  AddBatchJob(registry, {"batch-jpeg", "4096x3072", inputs + "/jpeg4096.txt", true, outputs, "png"});
  if (std::filesystem::exists(inputs + "/grey50000.png"))
    AddLargeJob(registry, {"stream-png", "50000x50000", inputs + "/grey50000.png", false, outputs, "png1"});
  std::vector<KivoBench::RunResult> runs;
  for (int run = 0; run < options.runs; ++run) {
    runs.push_back(KivoBench::RunRounds(registry, options.rounds, nullptr));
    std::printf("run %d of %d done\n", run + 1, options.runs);
    std::fflush(stdout);
  }
  std::error_code ignored;
  std::filesystem::remove_all(outputs, ignored);
  return ReportProbeRuns(options, registry.Ratios(), runs);
}
