// Names of image files that are no regular files: each load fails at once.
// A FIFO without a writer would block an ordinary open for ever, so the load
// runs on a thread of its own, and a test that finds it stuck feeds the FIFO
// a writer to set the thread free before it fails.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "kivo/image/RasterImage.h"
#include "tests/image/BitmapEncoder.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

using namespace std::chrono_literals;

class NonRegularFile : public ImageFileTest {
 protected:
  // Loads path on another thread; false when the load is still stuck after
  // a few seconds.
  static bool LoadsWithoutBlocking(const std::string &path, bool &loaded) {
    auto load = std::async(std::launch::async, [path] {
      CRasterImage image;
      return image.LoadFromFile(path.c_str());
    });
    if (load.wait_for(5s) == std::future_status::ready) {
      loaded = load.get();
      return true;
    }
    // A writer lets the blocked open return; closing it ends the read.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    loaded = load.get();
    return false;
  }
};

TEST_F(NonRegularFile, FifoIsRefusedWithoutWaitingForAWriter) {
  for (const char *name : {"scene.bmp", "scene.pgm"}) {
    const std::string path = (folder / name).string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    bool loaded = true;
    EXPECT_TRUE(LoadsWithoutBlocking(path, loaded)) << name << ": the load waited for a writer";
    EXPECT_FALSE(loaded) << name;
  }
}

TEST_F(NonRegularFile, FolderAndDeviceAreRefused) {
  std::filesystem::create_directory(folder / "folder.bmp");
  std::filesystem::create_symlink("/dev/zero", folder / "zero.pgm");
  for (const char *name : {"folder.bmp", "zero.pgm"}) {
    CRasterImage image;
    EXPECT_FALSE(image.LoadFromFile((folder / name).string().c_str())) << name;
    EXPECT_EQ(image.pixels, nullptr) << name;
  }
}

// The test is of the file the name leads to: a link to a regular file loads.
TEST_F(NonRegularFile, LinkToARegularFileLoads) {
  const std::string target = WriteFile("real.bmp", EncodeBitmap(MakeTestPicture(3, 2, false), {24}));
  std::filesystem::create_symlink(target, folder / "link.bmp");
  CRasterImage image;
  EXPECT_TRUE(image.LoadFromFile((folder / "link.bmp").string().c_str()));
  EXPECT_EQ(image.width, 3);
}

}  // namespace
