// A named pipe given as an image file is refused at once: only files on disk
// are read.

#include <windows.h>

#include <string>

#include "kivo/image/RasterImage.h"
#include "tests/image/ImageFileTestSupport.h"

namespace {

TEST(NonRegularFile, NamedPipeIsRefused) {
  const std::string name = "\\\\.\\pipe\\kivo-image-test-" + std::to_string(GetCurrentProcessId()) + ".bmp";
  const HANDLE pipe =
      CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  CRasterImage image;
  EXPECT_FALSE(image.LoadFromFile(name.c_str()));
  EXPECT_EQ(image.pixels, nullptr);
  CloseHandle(pipe);
}

}  // namespace
