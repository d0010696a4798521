// Behaviour of whole runs: shards that split a list without overlap, the
// same results with and without the plug-in and for any number of jobs, a
// clean stop on Ctrl-C, and the progress line on a terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kivo/image/SaveToFile.h"
#include "tests/cli/CommandTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/image/SmallFileSystem_posix.h"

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

// With the plug-in the command's stdout carries the loader's line; the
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
    EXPECT_EQ(result.out, plugin ? "info: loaded Kivo performance library\n" : "");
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

// Ctrl-C in the middle of a long run: the finished outputs are whole, no
// temporary file is left, and the run reports the interruption.
TEST_F(BatchBehaviour, InterruptionKeepsFinishedOutputsAndLeavesNoPartialFile) {
  std::filesystem::create_directory(folder / "copies");
  std::ofstream list(folder / "list.txt");
  const int copies = 2000;
  for (int i = 0; i < copies; ++i) {
    const std::filesystem::path copy = folder / "copies" / ("scene" + std::to_string(i) + ".bmp");
    std::filesystem::create_symlink(InputFolder() / "scene.bmp", copy);
    list << copy.string() << "\n";
  }
  list.close();
  CommandSetup setup;
  setup.whileRunning = [this](int pid) {
    // Wait for the first outputs, then interrupt.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (FolderEntries(Out()).size() < 5 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGINT);
  };
  const CommandResult result = RunCommand(
      kCommandAlone, {"--jobs", "4", "--list", (folder / "list.txt").string(), "--output-dir", Out().string()}, setup);
  EXPECT_EQ(result.status, 130) << result.err;
  EXPECT_NE(result.err.find("(interrupted)"), std::string::npos) << result.err;

  const std::vector<std::string> names = FolderEntries(Out());
  EXPECT_GE(names.size(), 5u);
  EXPECT_LT(names.size(), static_cast<std::size_t>(copies)) << "the run ended before the interruption";
  const Bytes expected = DemoResult(*DecodedInput((InputFolder() / "scene.bmp").string()), {});
  for (const std::string &name : names) {
    ASSERT_EQ(name.rfind("scene", 0), 0u) << "a file that is not an output: " << name;
    EXPECT_EQ(OutputPixels((Out() / name).string()), expected) << name;
  }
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
