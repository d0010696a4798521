/*
 * Checks that measured benchmark ratios keep their exact values through a text file and can join
 * the ratios of a registry afterwards. The fixture's tests put a file into a temporary folder,
 * either through WriteRoundsFile or as literal text, and ReadRoundsFile turns it into
 * MeasuredRatio records or an error message. The last test works without a file: it hands records
 * built in memory to AddMeasuredRatios and looks at what that appended to the registry and to each
 * run.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "bench/RoundsFile.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using KivoBench::MeasuredRatio;
using KivoBench::Ratio;
using KivoBench::RunResult;

class RoundsFileTest : public kivotest::TemporaryFolderTest {
 protected:
  // Binary mode keeps the line endings of the literal text as they are on every platform. Each
  // call replaces the file of the call before, and the temporary stream is closed at the end of
  // its statement, so the returned path names a complete file.
  std::string Write(const std::string &text) {
    const std::string path = PathOf("rounds.txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

Ratio NamedRatio(const std::string &frame, const std::string &label, double target) {
  Ratio ratio;
  ratio.frame = frame;
  ratio.size = "640x480";
  ratio.label = label;
  ratio.target = target;
  return ratio;
}

TEST_F(RoundsFileTest, ReadsBackEveryRatioAndRoundExactly) {
  const std::vector<Ratio> ratios = {NamedRatio("random", "set-image-grey win32-rows/memcpy", 1.5),
                                     NamedRatio("scene", "demo-pass win32-builtin/goal", 0)};
  std::vector<RunResult> runs(3);
  // The rounds are values that too few written digits would change: for r = 2 the product is
  // 0.30000000000000004 rather than 0.3, and 1.0 / 3 has no finite decimal form. The two ratios
  // have three and two rounds, so the list lengths must survive as well.
  for (std::size_t r = 0; r < runs.size(); ++r)
    runs[r].ratioRounds = {{0.1 * static_cast<double>(r + 1), 1.0 / 3, 2e-9}, {7.25, 1e6 + 0.5}};
  ASSERT_TRUE(KivoBench::WriteRoundsFile(PathOf("rounds.txt"), ratios, runs));

  std::vector<MeasuredRatio> read;
  std::string error;
  ASSERT_TRUE(KivoBench::ReadRoundsFile(PathOf("rounds.txt"), read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].ratio.frame, ratios[i].frame);
    EXPECT_EQ(read[i].ratio.size, ratios[i].size);
    EXPECT_EQ(read[i].ratio.label, ratios[i].label);
    EXPECT_EQ(read[i].ratio.target, ratios[i].target);
    ASSERT_EQ(read[i].runs.size(), runs.size());
    // The two structures nest the other way round: a RunResult holds its ratios, a MeasuredRatio
    // holds its runs. The vectors are compared with plain equality, without a tolerance.
    for (std::size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(read[i].runs[r], runs[r].ratioRounds[i]);
  }
}

// Lines ended by a carriage return (a file written in text mode on Windows)
// read as the same lines.
TEST_F(RoundsFileTest, AcceptsLinesEndedWithCarriageReturns) {
  std::vector<MeasuredRatio> read;
  std::string error;
  // Tabs part the fields of a ratio line, so the label may contain a blank. The label is also the
  // last field, where a carriage return left on the line would show as an extra character.
  ASSERT_TRUE(KivoBench::ReadRoundsFile(
      Write("kivo ratio rounds, format 1\r\nratio\tscene\t640x480\t1\tdemo pass\r\nrun\t 0.5 0.25\r\n"), read, error))
      << error;
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].ratio.label, "demo pass");
  EXPECT_EQ(read[0].runs, (std::vector<std::vector<double>>{{0.5, 0.25}}));
}

TEST_F(RoundsFileTest, RefusesWhatIsNotSuchAFileNamingTheLine) {
  const std::string header = "kivo ratio rounds, format 1\n";
  const struct {
    const char *what;
    std::string text;
    const char *where;  // the end of the error message
  } cases[] = {
      {"no header", "ratio\tscene\t640x480\t1\tx\n", "not a file of ratio rounds"},
      {"empty file", "", "not a file of ratio rounds"},
      {"run before any ratio", header + "run\t 1 2\n", ":2: not a ratio or run line"},
      {"number with trailing text", header + "ratio\tscene\t640x480\t1\tx\nrun\t 1 2x\n",
       ":3: not a ratio or run line"},
      {"run without rounds", header + "ratio\tscene\t640x480\t1\tx\nrun\t\n", ":3: not a ratio or run line"},
      {"target not a number", header + "ratio\tscene\t640x480\tone\tx\n", ":2: not a ratio or run line"},
      {"field missing", header + "ratio\tscene\t1\tx\n", ":2: not a ratio or run line"},
  };
  for (const auto &c : cases) {
    // A fresh error string for each case keeps the message of an earlier case from satisfying the
    // search below.
    std::vector<MeasuredRatio> read;
    std::string error;
    EXPECT_FALSE(KivoBench::ReadRoundsFile(Write(c.text), read, error)) << c.what;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.what << ": " << error;
  }
  std::vector<MeasuredRatio> read;
  std::string error;
  EXPECT_FALSE(KivoBench::ReadRoundsFile(PathOf("missing.txt"), read, error));
}

// The summary judges a measured ratio with the others only when the filter
// keeps it and it was measured over as many runs: its rounds then follow the
// native ratios' rounds in every run.
TEST(MeasuredRatios, JoinTheRegistryAndEachRunWhenTheFilterAndRunCountAgree) {
  std::vector<MeasuredRatio> measured(3);
  // Only this ratio passes both conditions: its label contains the filter's text and it has two
  // runs, as many as the vector below. The second fails the filter, the third has the text but a
  // single run.
  measured[0] = {NamedRatio("random", "set-image-grey win32-rows/memcpy", 1.5), {{1.0, 1.1}, {1.2}}};
  measured[1] = {NamedRatio("scene", "demo-pass win32-plugin/goal", 1), {{0.3}, {0.4}}};
  measured[2] = {NamedRatio("random", "set-image-colour win32-rows/memcpy", 1.5), {{1.3}}};  // one run only
  KivoBench::Registry registry;
  registry.AddRatio(NamedRatio("scene", "pipeline plugin-1/opencv-1", 0.25));
  std::vector<RunResult> runs(2);
  // Each run starts with one list of rounds because the registry holds one ratio. The position in
  // ratioRounds is the ratio's position in the registry, so both must grow together.
  for (RunResult &run : runs) run.ratioRounds = {{0.3}};

  EXPECT_EQ(KivoBench::AddMeasuredRatios(measured, "win32-rows", registry, runs), 1);
  ASSERT_EQ(registry.Ratios().size(), 2u);
  EXPECT_EQ(registry.Ratios()[1].label, "set-image-grey win32-rows/memcpy");
  EXPECT_EQ(registry.Ratios()[1].target, 1.5);
  // The rounds of measured run r go to runs[r]: {1.0, 1.1} to the first and {1.2} to the second.
  // Runs may differ in their number of rounds.
  EXPECT_EQ(runs[0].ratioRounds, (std::vector<std::vector<double>>{{0.3}, {1.0, 1.1}}));
  EXPECT_EQ(runs[1].ratioRounds, (std::vector<std::vector<double>>{{0.3}, {1.2}}));
}

}  // namespace
