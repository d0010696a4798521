// Behaviour of whole runs: shards that split a list without overlap, the
// same results with and without the plug-in and for any number of jobs, a
// clean stop on a signal, what a killed run leaves removed by the next,
// and the progress line on a terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kivo/image/SaveToFile.h"
#include "kivo/image/detail/AtomicFile.h"
#include "tests/cli/CommandTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/image/SmallFileSystem_posix.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

class BatchBehaviour : public CommandTest {
 protected:
  // count small inputs of different sizes and types in folder/many, and a
  // list file naming them.
  std::vector<std::string> MakeInputs(int count) {
    std::filesystem::create_directory(folder / "many");
    std::vector<std::string> paths;
    std::ofstream list(folder / "list.txt");
    for (int i = 0; i < count; ++i) {
      const bool grey = i % 2 == 0;
      const auto image = RandomImage(5 + 7 * i, 3 + i, grey ? eGray8 : eRGB24Interleaved, 100 + i);
      const std::string path = (folder / "many" / ("in" + std::to_string(i) + (grey ? ".pgm" : ".bmp"))).string();
      EXPECT_TRUE(SaveToFile(*image, path.c_str()));
      paths.push_back(path);
      list << path << "\n";
    }
    return paths;
  }

  // Every output of folder, by name, with its bytes.
  static std::map<std::string, Bytes> Outputs(const std::filesystem::path &in) {
    std::map<std::string, Bytes> outputs;
    for (const std::string &name : FolderEntries(in)) outputs[name] = ReadWholeFile((in / name).string());
    return outputs;
  }

  // Checks that the shard folders together hold each input's output once,
  // equal to the demo's result.
  void ExpectShardsCoverTheList(const std::vector<std::string> &inputs, int shards) {
    std::multiset<std::string> seen;
    for (int k = 1; k <= shards; ++k) {
      const auto outputs = Outputs(Out() / std::to_string(k));
      EXPECT_FALSE(outputs.empty()) << "shard " << k;
      for (const auto &[name, bytes] : outputs) seen.insert(name);
    }
    std::multiset<std::string> expected;
    for (const std::string &input : inputs) {
      const std::filesystem::path path(input);
      expected.insert(path.stem().string() + "_bin.pgm");
      const auto frame = DecodedInput(input);
      ASSERT_NE(frame, nullptr);
      bool found = false;
      for (int k = 1; k <= shards && !found; ++k) {
        const std::filesystem::path output = Out() / std::to_string(k) / (path.stem().string() + "_bin.pgm");
        if (!std::filesystem::exists(output)) continue;
        found = true;
        EXPECT_EQ(OutputPixels(output.string()), DemoResult(*frame, {})) << output;
      }
    }
    EXPECT_EQ(seen, expected);
  }
};

TEST_F(BatchBehaviour, ThreeShardsTogetherProcessEveryInputOnce) {
  const std::vector<std::string> inputs = MakeInputs(11);
  for (int k = 1; k <= 3; ++k) {
    const CommandResult result =
        RunCommand(kCommandAlone, {"--shard", std::to_string(k) + "/3", "--list", (folder / "list.txt").string(),
                                   "--output-dir", (Out() / std::to_string(k)).string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(std::string(k == 3 ? "3" : "4") + " done, 0 skipped, 0 failed"), std::string::npos)
        << result.err;
  }
  ExpectShardsCoverTheList(inputs, 3);
}

// The README's example: GNU parallel starts the shards, one per slot.
TEST_F(BatchBehaviour, ShardsUnderGnuParallel) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const std::vector<std::string> inputs = MakeInputs(11);
  const std::string command = "parallel --will-cite --halt now,fail=1 '" + kCommandAlone +
                              "' --quiet --shard {}/3 --list '" + (folder / "list.txt").string() + "' --output-dir '" +
                              Out().string() + "/{}' ::: 1 2 3";
  const CommandResult result = RunCommand("/bin/sh", {"-c", command});
  EXPECT_EQ(result.status, 0) << result.err;
  ExpectShardsCoverTheList(inputs, 3);
}

// With the plug-in the loader's line goes to standard error, first; the
// outputs are the built-in code's, byte for byte.
TEST_F(BatchBehaviour, SameOutputsWithAndWithoutThePlugin) {
  std::vector<std::string> inputs = MakeInputs(6);
  inputs.push_back((InputFolder() / "scene.bmp").string());
  for (const auto &[command, plugin] : {std::pair{kCommandWithPlugin, true}, std::pair{kCommandAlone, false}}) {
    const std::filesystem::path out = Out() / (plugin ? "with" : "alone");
    std::vector<std::string> arguments = {"--output-dir", out.string()};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const CommandResult result = RunCommand(command, arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find("info: loaded Kivo performance library\n") == 0, plugin) << result.err;
    for (const std::string &input : inputs) {
      const std::filesystem::path output = out / (std::filesystem::path(input).stem().string() + "_bin.pgm");
      EXPECT_EQ(OutputPixels(output.string()), DemoResult(*DecodedInput(input), {})) << output;
    }
  }
  EXPECT_EQ(Outputs(Out() / "with"), Outputs(Out() / "alone"));
}

TEST_F(BatchBehaviour, OutputsDoNotDependOnTheNumberOfJobs) {
  MakeInputs(16);
  for (const char *jobs : {"1", "3", "16"}) {
    const CommandResult result =
        RunCommand(kCommandAlone, {"--jobs", jobs, "--threshold", "otsu", "--list", (folder / "list.txt").string(),
                                   "--output-dir", (Out() / jobs).string()});
    EXPECT_EQ(result.status, 0) << result.err;
  }
  const auto single = Outputs(Out() / "1");
  EXPECT_EQ(single.size(), 16u);
  EXPECT_EQ(Outputs(Out() / "3"), single);
  EXPECT_EQ(Outputs(Out() / "16"), single);
}

// A long run of copies of the scene (links), and a signal sent to it once
// its first outputs are there.
class LongRun : public BatchBehaviour {
 protected:
  static constexpr int kCopies = 2000;

  std::vector<std::string> LongRunArguments() {
    std::filesystem::create_directory(folder / "copies");
    std::ofstream list(folder / "list.txt");
    for (int i = 0; i < kCopies; ++i) {
      const std::filesystem::path copy = folder / "copies" / ("scene" + std::to_string(i) + ".bmp");
      std::filesystem::create_symlink(InputFolder() / "scene.bmp", copy);
      list << copy.string() << "\n";
    }
    return {"--jobs", "4", "--list", (folder / "list.txt").string(), "--output-dir", Out().string()};
  }

  // Sends signal once ready() holds (or after a minute).
  CommandResult RunAndSignal(int signal, int &pid, const std::vector<std::string> &extra,
                             const std::function<bool()> &ready) {
    CommandSetup setup;
    setup.whileRunning = [signal, &pid, &ready](int child) {
      pid = child;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!ready() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      kill(child, signal);
    };
    std::vector<std::string> arguments = LongRunArguments();
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunCommand(kCommandAlone, arguments, setup);
  }

  // The outputs in the output folder, temporary files not counted.
  std::size_t FinishedOutputs() const {
    const std::vector<std::string> names = FolderEntries(Out());
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::string &name) { return name[0] != '.'; }));
  }

  // The hidden temporary files in the output folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> names;
    for (const std::string &name : FolderEntries(Out())) {
      if (name.rfind(".kivo-", 0) == 0) names.push_back(name);
    }
    return names;
  }
};

struct SignalCase {
  const char *name;
  int signal;
  int status;
};
void PrintTo(const SignalCase &c, std::ostream *out) { *out << c.name; }

class Interruption : public LongRun, public ::testing::WithParamInterface<SignalCase> {};

// Ctrl-C, a termination request or a closed terminal in the middle of a
// long run: the finished outputs are whole, no temporary file is left, and
// the run reports the interruption with the shell's status for the signal.
TEST_P(Interruption, KeepsFinishedOutputsAndLeavesNoPartialFile) {
  int pid = 0;
  const CommandResult result = RunAndSignal(GetParam().signal, pid, {}, [this] { return FinishedOutputs() >= 5; });
  EXPECT_EQ(result.status, GetParam().status) << result.err;
  EXPECT_NE(result.err.find("(interrupted)"), std::string::npos) << result.err;

  const std::vector<std::string> names = FolderEntries(Out());
  EXPECT_GE(names.size(), 5u);
  EXPECT_LT(names.size(), static_cast<std::size_t>(kCopies)) << "the run ended before the interruption";
  const Bytes expected = DemoResult(*DecodedInput((InputFolder() / "scene.bmp").string()), {});
  for (const std::string &name : names) {
    ASSERT_EQ(name.rfind("scene", 0), 0u) << "a file that is not an output: " << name;
    EXPECT_EQ(OutputPixels((Out() / name).string()), expected) << name;
  }
}

const SignalCase kSignals[] = {
    {"CtrlC", SIGINT, 130},
    {"TerminationRequest", SIGTERM, 143},
    {"ClosedTerminal", SIGHUP, 129},
};
INSTANTIATE_TEST_SUITE_P(Signals, Interruption, ::testing::ValuesIn(kSignals), kivotest::CaseName());

// kill -9 while files are written (PNG, the slowest to write) leaves them;
// their names carry this host and the killed process, and the next run over
// the folder removes them.
TEST_F(LongRun, TheNextRunRemovesWhatAKilledRunLeft) {
  int pid = 0;
  const CommandResult killed =
      RunAndSignal(SIGKILL, pid, {"--format", "png"}, [this] { return Temporaries().size() >= 2; });
  ASSERT_EQ(killed.status, 128 + SIGKILL);
  const std::vector<std::string> left = Temporaries();
  EXPECT_FALSE(left.empty()) << "the kill came between two files: nothing to remove";
  const std::string ownName = ".kivo-" + TemporaryFileHost() + "-" + std::to_string(pid) + "-";
  for (const std::string &name : left) EXPECT_EQ(name.rfind(ownName, 0), 0u) << name;

  const CommandResult next =
      RunCommand(kCommandAlone, {"-v", "--output-dir", Out().string(), (InputFolder() / "grey.pgm").string()});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Only leftovers of ended processes of this host go: a live run's file, a
// file of another host's run (whose processes cannot be seen from here) and
// a name of another form stay.
TEST_F(BatchBehaviour, OnlyLeftoversOfEndedProcessesOfThisHostAreRemoved) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string host = TemporaryFileHost();
  const std::string leftover = ".kivo-" + host + "-" + std::to_string(ended) + "-3.tmp";
  const std::vector<std::string> kept = {
      ".kivo-" + host + "-" + std::to_string(getpid()) + "-1.tmp",          // this test: alive
      ".kivo-" + host + "x.elsewhere-" + std::to_string(ended) + "-3.tmp",  // another host
      ".kivo-" + std::to_string(ended) + "-3.tmp",                          // no host in the name
  };
  for (const std::string &name : kept) WriteFile("out/" + name, {'x'});
  WriteFile("out/" + leftover, {'x'});

  const CommandResult result =
      RunCommand(kCommandAlone, {"-v", "--output-dir", Out().string(), (InputFolder() / "grey.pgm").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("removed " + (Out() / leftover).string() + ", left by a run that ended\n"),
            std::string::npos)
      << result.err;
  std::vector<std::string> expected = kept;
  expected.push_back("grey_bin.pgm");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(Out()), expected);
}

// A full file system fails the write of each format with its reason and
// leaves no temporary file; the other input is still processed. Which of the
// two outputs overflows depends on how well the format compresses it.
TEST_F(BatchBehaviour, FullFileSystemFailsTheWriteAndLeavesNothing) {
  SmallFileSystem small(Out() / "small", "size=4k");
  if (!small.mounted) GTEST_SKIP() << "no privilege to mount a tmpfs";
  const std::string scene = (InputFolder() / "scene.bmp").string();
  for (const std::string format : {"pgm", "bmp", "ppm", "png"}) {
    const CommandResult result =
        RunCommand(kCommandAlone, {"--jobs", "1", "--format", format, "--output-dir", small.path.string(), scene,
                                   (InputFolder() / "grey.pgm").string()});
    EXPECT_EQ(result.status, 1) << format;
    EXPECT_NE(result.err.find("1 done, 0 skipped, 1 failed"), std::string::npos) << result.err;
    const std::vector<std::string> left = FolderEntries(small.path);
    ASSERT_EQ(left.size(), 1u) << format << ": a temporary file or both outputs are left";
    const bool sceneWritten = left[0] == "scene_bin." + format;
    EXPECT_TRUE(sceneWritten || left[0] == "grey_bin." + format) << left[0];
    const std::string failed = sceneWritten ? "grey.pgm" : "scene.bmp";
    const std::string failedOutput = sceneWritten ? "grey_bin." : "scene_bin.";
    EXPECT_NE(result.err.find(failed + ": cannot write " + small.path.string() + "/" + failedOutput + format +
                              ": write failed: No space left on device\n"),
              std::string::npos)
        << result.err;
    std::filesystem::remove(small.path / left[0]);
  }
}

std::string AsText(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

// "-" reads the image from standard input and "-o -" writes it to standard
// output, which then carries the image alone, with the plug-in too.
TEST_F(BatchBehaviour, StandardInputToStandardOutput) {
  const std::string scene = (InputFolder() / "scene.bmp").string();
  // The copies of standard input and of the result go to a folder that is
  // checked afterwards.
  std::filesystem::create_directory(folder / "tmp");
  const std::string temporaries = "TMPDIR=" + (folder / "tmp").string();
  for (const char *format : {"pgm", "bmp", "png"}) {
    const std::string file = (Out() / (std::string("scene.") + format)).string();
    ASSERT_EQ(RunCommand(kCommandAlone, {"-q", "-o", file, scene}).status, 0);
    CommandSetup setup;
    setup.standardInput = AsText(ReadWholeFile(scene));
    const CommandResult piped =
        RunCommand("/usr/bin/env", {temporaries, kCommandWithPlugin, "--format", format, "-o", "-", "-"}, setup);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, AsText(ReadWholeFile(file))) << format;
    EXPECT_EQ(piped.err.rfind("info: loaded Kivo performance library\n", 0), 0u) << piped.err;
  }
  // A failure leaves standard output empty and names the input "-".
  CommandSetup notAnImage;
  notAnImage.standardInput = "not an image";
  const CommandResult failed = RunCommand("/usr/bin/env", {temporaries, kCommandAlone, "-o", "-", "-"}, notAnImage);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("kivo-binarize: -: unknown image format"), std::string::npos) << failed.err;
  EXPECT_EQ(FolderEntries(folder / "tmp"), std::vector<std::string>{});
}

// Ctrl-C while the command waits for its image on standard input (a pipe
// whose writer neither writes nor closes it) stops it as a signal during
// the run does, without a copy left behind.
TEST_F(BatchBehaviour, InterruptionWhileReadingStandardInput) {
  const std::string fifo = (folder / "input").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // keeps the pipe open without blocking
  ASSERT_GE(writer, 0);
  std::filesystem::create_directory(folder / "tmp");
  CommandSetup setup;
  setup.whileRunning = [](int pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGINT);
  };
  const std::string command = "TMPDIR='" + (folder / "tmp").string() + "' exec '" + kCommandAlone + "' -o '" +
                              (Out() / "result.pgm").string() + "' - < '" + fifo + "'";
  const CommandResult result = RunCommand("/bin/sh", {"-c", command}, setup);
  close(writer);
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_NE(result.err.find("kivo-binarize: interrupted while reading standard input\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(FolderEntries(folder / "tmp"), std::vector<std::string>{});
  EXPECT_EQ(FolderEntries(Out()), std::vector<std::string>{});
}

TEST_F(BatchBehaviour, InvertExchangesBlackAndWhite) {
  const std::string scene = (InputFolder() / "scene.bmp").string();
  const CommandResult plain = RunCommand(kCommandAlone, {"-o", (Out() / "plain.pgm").string(), scene});
  const CommandResult inverted =
      RunCommand(kCommandAlone, {"--invert", "-o", (Out() / "inverted.pgm").string(), scene});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(inverted.status, 0) << inverted.err;
  Bytes expected = DemoResult(*DecodedInput(scene), {});
  for (unsigned char &pixel : expected) pixel = static_cast<unsigned char>(255 - pixel);
  EXPECT_EQ(OutputPixels((Out() / "inverted.pgm").string()), expected);
}

TEST_F(BatchBehaviour, ProgressLineOnlyOnATerminal) {
  MakeInputs(4);
  CommandSetup terminal;
  terminal.errorOnTerminal = true;
  const std::vector<std::string> arguments = {"--jobs",       "1",           "--list", (folder / "list.txt").string(),
                                              "--output-dir", Out().string()};
  const CommandResult shown = RunCommand(kCommandAlone, arguments, terminal);
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The last file always redraws the line; the summary replaces it.
  EXPECT_NE(shown.err.find("\r\033[K4/4 files, "), std::string::npos) << shown.err;
  EXPECT_NE(shown.err.find(" files/s, 0:00 left\r\033[Kkivo-binarize: 4 done"), std::string::npos) << shown.err;

  const CommandResult quiet =
      RunCommand(kCommandAlone,
                 {"--force", "-q", "--list", (folder / "list.txt").string(), "--output-dir", Out().string()}, terminal);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

}  // namespace
