// Behaviour of whole runs: shards that split a list without overlap, the
// same results with and without the plug-in and for any number of jobs,
// and the inversion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/BatchBehaviour.h"

namespace {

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

}  // namespace
