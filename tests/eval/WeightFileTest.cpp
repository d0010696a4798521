// Reading the DIBCO weight files.

#include <gtest/gtest.h>

#include <fstream>

#include "kivo/eval/WeightFile.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class WeightFile : public kivotest::TemporaryFolderTest {
 protected:
  // Each call overwrites the same file, so a returned path holds only the latest text.
  std::string Written(const std::string &text) const {
    const std::string path = PathOf("weights.dat");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is used. Binary mode keeps \r\n as written on every platform.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(WeightFile, ReadsTheWeightToolsLayoutAndOtherSpacing) {
  std::vector<double> values;
  std::string failure;
  ASSERT_TRUE(ReadWeightFile(Written("0.000000  0.250000  1.500000  "), 3, values, failure)) << failure;
  EXPECT_EQ(values, (std::vector<double>{0, 0.25, 1.5}));
  // Reuses the filled vector: the second read must replace the three earlier values, not append to
  // them.
  ASSERT_TRUE(ReadWeightFile(Written("1\n2e-1\t3.\r\n"), 3, values, failure)) << failure;
  EXPECT_EQ(values, (std::vector<double>{1, 0.2, 3}));
}

TEST_F(WeightFile, RefusesAWrongCountOrAnythingButNumbers) {
  std::vector<double> values;
  std::string failure;
  EXPECT_FALSE(ReadWeightFile(Written("1 2"), 3, values, failure));
  EXPECT_NE(failure.find(": 2 values for the 3 pixels"), std::string::npos) << failure;
  EXPECT_FALSE(ReadWeightFile(Written("1 2 3 4"), 3, values, failure));
  EXPECT_NE(failure.find(": more values than the 3 pixels"), std::string::npos) << failure;
  // A decimal comma, nan and inf are refused, and so is a stray character after the last number,
  // even though "1 2 3;" has the right count.
  for (const char *text : {"1 x 3", "1 2,5 3", "1 nan 3", "1 inf 3", "1 2 3;"}) {
    EXPECT_FALSE(ReadWeightFile(Written(text), 3, values, failure)) << text;
    EXPECT_NE(failure.find("is not a number"), std::string::npos) << text << ": " << failure;
  }
  EXPECT_FALSE(ReadWeightFile(PathOf("missing.dat"), 3, values, failure));
  EXPECT_NE(failure.find("cannot read"), std::string::npos) << failure;
}

}  // namespace
