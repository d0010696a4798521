#pragma once
// Shared by the tests of the batch command: the two builds of the command
// (beside the plug-in, and alone), a folder of inputs made once, the
// demo's pipeline by the toolkit's own operations as the reference, and
// reading the outputs back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivo/image/RasterImage.h"
#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/LocalThresholds.h"
#include "tests/cli/CommandRunner.h"
#include "tests/image/ImageFileTestSupport.h"

// The command in the demo's folder, beside the performance plug-in.
inline const std::string kCommandWithPlugin = KIVO_BINARIZE_WITH_PLUGIN;
// A copy of it in a folder without the plug-in.
inline const std::string kCommandAlone = KIVO_BINARIZE_ALONE;

struct DemoSettings {
  int threshold = 39;
  bool otsu = false;
  int open = 3;
  bool weighted = false;
  // In place of threshold and otsu: another automatic level, or a local
  // threshold.
  std::optional<GlobalLevelMethod> automatic = {};
  std::optional<LocalThresholdParameters> local = {};
  int close = 0;
  int despeckle = 0;
};

// What the demo shows for frame: grey, threshold in place, erosion then
// dilation, exactly as the demo calls them (mask sizes 0 and 1 included);
// with an automatic level or a local threshold in place of the threshold;
// then the closing and the despeckling when the settings name them.
Bytes DemoResult(const CRasterImage &frame, const DemoSettings &settings);

// An input as the command should decode it: by the toolkit's reader for
// BMP, PGM and PPM, by ImageMagick for PNG, JPEG, TIFF, PBM and the PGM
// and PPM files that the toolkit does not read. Null when it cannot.
std::unique_ptr<CRasterImage> DecodedInput(const std::string &path);

// The grey pixels of an output file, whatever its format; empty when it
// cannot be read or is not grey (a PPM must have three equal channels).
Bytes OutputPixels(const std::string &path);

bool HaveImageMagick();
// The standard output of a shell command; empty when it fails.
std::string ShellOutput(const std::string &command);

// Inputs made once for all tests: scene.bmp, grey.pgm, colour.ppm, PNG,
// JPEG, TIFF (one page, G4, two pages) and PBM (scene-mono.pbm) forms of the scene, an ASCII
// and a 16-bit form of grey.pgm, three-pages.tif (scene, grey.pgm, the
// scene in 1 bit), scene-right-top.tif and scene-exif8.jpg (orientation
// tags) with their upright forms (*-upright.ppm) (when ImageMagick is
// installed), three-pages-p2.bmp (a copy of the scene),
// damaged.bmp, empty.png, notes.txt, folder.bmp (a folder) and list.txt.
const std::filesystem::path &InputFolder();

// Every test gets a fresh output folder.
class CommandTest : public ImageFileTest {
 protected:
  std::filesystem::path Out() const { return folder / "out"; }
  void SetUp() override {
    ImageFileTest::SetUp();
    std::filesystem::create_directory(Out());
  }
};
