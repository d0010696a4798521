// Writes that fail half-way or cannot start, on the file systems where such
// failures can be made: a full file system, a file size limit, a folder
// that takes no new files, a device behind the target's name. In every case
// SaveToFile returns false, an existing target keeps its bytes and no
// temporary file is left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kivo/image/SaveToFile.h"
#include "tests/image/ImageFileTestSupport.h"
#include "tests/image/ImageWriterTestSupport.h"
#include "tests/image/SmallFileSystem_posix.h"

namespace {

class SaveFailure : public ImageFileTest {
 protected:
  // A target that already holds a small image, whose bytes must survive.
  std::string ExistingTarget(const std::filesystem::path &in) {
    const auto old = RandomImage(2, 2, eGray8, 11);
    const std::string path = (in / "out.pgm").string();
    EXPECT_TRUE(SaveToFile(*old, path.c_str()));
    oldBytes = ReadWholeFile(path);
    return path;
  }

  // Saves a large frame over target and checks the failure.
  void ExpectFailedWrite(const std::string &target, const std::string &reasonStart) {
    const auto image = RandomImage(640, 480, eGray8, 12);
    std::string failure;
    EXPECT_FALSE(SaveToFile(*image, target.c_str(), ::ExistingTarget::eReplace, failure));
    EXPECT_EQ(failure.rfind(reasonStart, 0), 0u) << failure;
    EXPECT_EQ(ReadWholeFile(target), oldBytes);
    EXPECT_EQ(FolderEntries(std::filesystem::path(target).parent_path()), std::vector<std::string>{"out.pgm"});
  }

  Bytes oldBytes;
};

TEST_F(SaveFailure, FullFileSystem) {
  SmallFileSystem small(folder / "small", "size=64k");
  if (!small.mounted) GTEST_SKIP() << "no privilege to mount a tmpfs";
  ExpectFailedWrite(ExistingTarget(small.path), "write failed: No space left on device");
}

TEST_F(SaveFailure, FileSizeLimit) {
  const std::string target = ExistingTarget(folder);
  // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = 100 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  ExpectFailedWrite(target, "write failed: File too large");
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
}

// Without write permission (or, for a user whom permissions do not stop, on
// a file system mounted read-only) no temporary file can be made.
TEST_F(SaveFailure, FolderThatTakesNoNewFile) {
  if (geteuid() != 0) {
    const std::string target = ExistingTarget(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ExpectFailedWrite(target, "cannot create a file in " + folder.string() + "/: Permission denied");
    chmod(folder.c_str(), 0755);
    return;
  }
  SmallFileSystem small(folder / "small", "size=1m");
  if (!small.mounted) GTEST_SKIP() << "permissions do not stop this user and no tmpfs can be mounted";
  const std::string target = ExistingTarget(small.path);
  ASSERT_TRUE(small.Remount(MS_RDONLY, "size=1m"));
  ExpectFailedWrite(target, "cannot create a file in " + small.path.string() + "/: Read-only file system");
}

// Moving a finished file over a device would replace the device itself.
TEST_F(SaveFailure, DeviceBehindTheNameIsNotReplaced) {
  const std::filesystem::path link = folder / "full.pgm";
  std::filesystem::create_symlink("/dev/full", link);
  const auto image = RandomImage(4, 4, eGray8, 13);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SaveToFile(*image, link.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: cannot write " + link.string() + ": not a regular file\n");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"full.pgm"});
}

}  // namespace
