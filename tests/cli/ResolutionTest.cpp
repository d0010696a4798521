// The scan resolution of an input reaches the command's output, whatever
// the two formats (OCR engines read it): inputs at 300, 200 and 150 dpi
// made by ImageMagick, outputs read back by ImageMagick.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/cli/CommandTestSupport.h"

namespace {

TEST_F(CommandTest, ScanResolutionTravelsToTheOutput) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick makes the inputs and reads the outputs";
  const std::string scene = (InputFolder() / "scene.bmp").string();
  const struct {
    const char *input;
    int dotsPerInch;
    const char *format;
    const char *ending;
  } cases[] = {
      {"dense.png", 300, "tiff", ".tif"}, {"dense.jpg", 200, "png1", ".png"}, {"dense.tif", 150, "bmp", ".bmp"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    const std::string input = PathOf(c.input), output = Out().string() + "/result" + c.ending;
    ASSERT_FALSE(ShellOutput("convert '" + scene + "' -units PixelsPerInch -density " + std::to_string(c.dotsPerInch) +
                             " '" + input + "' && echo made")
                     .empty());
    const CommandResult result = RunCommand(kCommandAlone, {"--force", "--format", c.format, "-o", output, input});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string density = ShellOutput("identify -units PixelsPerInch -format '%x' '" + output + "'");
    EXPECT_NEAR(std::atof(density.c_str()), c.dotsPerInch, 0.02) << density;
  }
}

}  // namespace
