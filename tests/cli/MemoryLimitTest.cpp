// The command under memory limits: a file that does not fit fails alone
// with its size named, and a folder of huge scans runs fewer files at a
// time within the memory budget. The inputs are sparse PGM files (zero
// pixels, no disk space).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"

namespace {

class MemoryLimit : public CommandTest {
 protected:
  // A black grey image of width x height in a sparse file.
  std::string SparsePgm(const std::string &name, int width, int height) {
    const std::filesystem::path path = folder / name;
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::ofstream(path, std::ios::binary) << header;
    std::filesystem::resize_file(path, header.size() + static_cast<std::uintmax_t>(width) * height);
    return path.string();
  }

  // The command with its address space limited to kibibytes, as batch
  // schedulers limit it.
  static CommandResult RunLimited(long kibibytes, const std::vector<std::string> &arguments) {
    std::string command = "ulimit -v " + std::to_string(kibibytes) + " && exec '" + kCommandAlone + "'";
    for (const std::string &argument : arguments) command += " '" + argument + "'";
    return RunCommand("/bin/sh", {"-c", command});
  }

  void SetUp() override {
    CommandTest::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Limit") !=
        std::string::npos) {
      GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: the memory-limit cases run in the "
                      "plain build";
    }
#endif
  }

  const std::string scene = (InputFolder() / "scene.bmp").string();
};

constexpr long kHalfAGibibyte = 600'000;
// A despeckling area beyond the height holds the whole image: such files
// are read whole, as the cases below need.
constexpr const char *kWholeImage = "--despeckle=100000000";

// Streamed, a scan needs a few rows whatever its size: with the budget out
// of the way, the allocations themselves stay under the limit.
TEST_F(MemoryLimit, UnderALimitAStreamedScanNeedsAFewRows) {
  const std::string huge = SparsePgm("huge.pgm", 30000, 30000);
  const CommandResult result =
      RunLimited(kHalfAGibibyte, {"--memory", "1T", "--jobs", "2", "--output-dir", Out().string(), huge, scene});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(FolderEntries(Out()), (std::vector<std::string>{"huge_bin.pgm", "scene_bin.pgm"}));
}

// Without a budget in the way (--memory 1T) the allocation itself fails.
TEST_F(MemoryLimit, UnderALimitAnImageThatDoesNotFitFailsAlone) {
  const std::string huge = SparsePgm("huge.pgm", 30000, 30000);
  const CommandResult result = RunLimited(
      kHalfAGibibyte, {"--memory", "1T", "--jobs", "2", kWholeImage, "--output-dir", Out().string(), huge, scene});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("huge.pgm: out of memory for a 30000x30000 image\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("1 done, 0 skipped, 1 failed"), std::string::npos) << result.err;
  EXPECT_EQ(FolderEntries(Out()), std::vector<std::string>{"scene_bin.pgm"});
}

// Six scans of 4500x4500 (213 MiB each to process, with the despeckling's
// list of pixels) on four jobs: together they exceed the limit, one at a
// time they fit.
TEST_F(MemoryLimit, UnderALimitTheBudgetRunsHugeScansFewerAtATime) {
  std::vector<std::string> arguments = {"--jobs", "4", kWholeImage, "--output-dir", Out().string()};
  for (int i = 0; i < 6; ++i) arguments.push_back(SparsePgm("scan" + std::to_string(i) + ".pgm", 4500, 4500));
  const CommandResult result = RunLimited(kHalfAGibibyte, arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("6 done, 0 skipped, 0 failed"), std::string::npos) << result.err;
  EXPECT_EQ(FolderEntries(Out()).size(), 6u);

  // The same run with the budget out of the way shows that the limit bites.
  std::filesystem::remove_all(Out());
  arguments.insert(arguments.begin(), {"--memory", "1T"});
  const CommandResult unbudgeted = RunLimited(kHalfAGibibyte, arguments);
  EXPECT_EQ(unbudgeted.status, 1) << unbudgeted.err;
  EXPECT_NE(unbudgeted.err.find("out of memory for a 4500x4500 image\n"), std::string::npos) << unbudgeted.err;
}

TEST_F(MemoryLimit, AFileBeyondTheBudgetFailsBeforeItIsRead) {
  const std::string huge = SparsePgm("huge.pgm", 30000, 30000);
  const CommandResult result =
      RunCommand(kCommandAlone, {"--memory", "100M", kWholeImage, "--output-dir", Out().string(), huge, scene});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("huge.pgm: out of memory for a 30000x30000 image (it needs 9.2 GiB, the memory budget "
                            "is 100 MiB; --memory sets it)\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("1 done, 0 skipped, 1 failed"), std::string::npos) << result.err;
}

}  // namespace
