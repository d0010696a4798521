// The names of the atomic writes' temporary files: they carry the host and
// the process, so that a later run can tell a killed run's leftovers from
// the live files of other runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivo/image/detail/AtomicFile.h"
#include "tests/image/ImageFileTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/support/CaseNames.h"

using namespace kivo::detail;

namespace {

TEST_F(ImageFileTest, TemporaryFileNamesItsHostAndProcess) {
  CAtomicFile file(PathOf("target.pgm"));
  ASSERT_TRUE(file.IsGood()) << file.Failure();
  const std::vector<std::string> entries = FolderEntries(folder);
  ASSERT_EQ(entries.size(), 1u);
  std::string host;
  unsigned long processId = 0;
  ASSERT_TRUE(TemporaryFileOwner(entries[0], host, processId)) << entries[0];
  EXPECT_EQ(host, TemporaryFileHost());
  EXPECT_EQ(processId, AtomicFileSystem::ProcessId());
  EXPECT_FALSE(host.empty());
}

struct OwnerCase {
  const char *name;
  const char *fileName;
  bool recognised;
  const char *host = "";
  unsigned long processId = 0;
};
void PrintTo(const OwnerCase &c, std::ostream *out) { *out << c.name; }

class TemporaryOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TemporaryOwner, IsReadFromTheName) {
  const OwnerCase &c = GetParam();
  std::string host;
  unsigned long processId = 0;
  ASSERT_EQ(TemporaryFileOwner(c.fileName, host, processId), c.recognised);
  if (!c.recognised) return;
  EXPECT_EQ(host, c.host);
  EXPECT_EQ(processId, c.processId);
}

const OwnerCase kOwnerCases[] = {
    {"Plain", ".kivo-scanner-4242-1.tmp", true, "scanner", 4242},
    {"HostWithDashesAndDots", ".kivo-node-07.cluster.example-99-12.tmp", true, "node-07.cluster.example", 99},
    // Names of earlier versions carry no host: nobody can tell where their
    // writer runs, so they are never taken for a leftover.
    {"WithoutHost", ".kivo-4242-1.tmp", false},
    {"ProcessNotANumber", ".kivo-scanner-42x-1.tmp", false},
    {"CounterMissing", ".kivo-scanner-4242-.tmp", false},
    {"NotHidden", "kivo-scanner-4242-1.tmp", false},
    {"OtherEnding", ".kivo-scanner-4242-1.tmp.bak", false},
    {"AnOutput", "scan_bin.pgm", false},
};
INSTANTIATE_TEST_SUITE_P(Names, TemporaryOwner, ::testing::ValuesIn(kOwnerCases), kivotest::CaseName());

}  // namespace
