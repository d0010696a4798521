// The command's streamed files against its whole-image path on the same
// decoded pixels, byte for byte: a table of sizes, every input format the
// codecs write (and the fixtures that must be decoded whole), every binary
// output format; every kind of step: levels, automatic levels kept in
// memory and read twice, local methods, closing, inversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kivo/cli/BinarizePipeline.h"
#include "kivo/codecs/ImageCodecs.h"
#include "tests/cli/CommandTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/RandomImages.h"

namespace {

struct StreamCase {
  std::string name;
  std::vector<std::string> options;  // besides the format and the folders
  BinarizeSettings settings;         // what the options ask for
};

// The command's whole-image path on what the codecs decode from input.
Bytes WholeImageResult(const std::string &input, const StreamCase &c) {
  CRasterImage image;
  if (!ReadImage(input, image).empty()) return {};
  DemoImages images;
  if (BinarizeLikeTheDemo(image, c.settings, images) < 0) return {};
  return PixelBytes(*images.result);
}

BinarizeSettings Opening(int size) {
  BinarizeSettings settings;
  settings.openSize = size;
  return settings;
}

BinarizeSettings Level(GlobalLevelMethod method) {
  BinarizeSettings settings;
  settings.otsu = method == GlobalLevelMethod::eOtsu;
  if (method != GlobalLevelMethod::eOtsu) settings.automatic = method;
  return settings;
}

BinarizeSettings Local(LocalMethod method, int window, int open = 3, int close = 0, bool invert = false) {
  BinarizeSettings settings;
  settings.local = LocalThresholdDefaults(method);
  settings.local->window = window;
  settings.openSize = open;
  settings.closeSize = close;
  settings.invert = invert;
  return settings;
}

BinarizeSettings Cleaned(int close, int despeckle, bool invert, int open = 3) {
  BinarizeSettings settings = Opening(open);
  settings.closeSize = close;
  settings.despeckleArea = despeckle;
  settings.invert = invert;
  return settings;
}

class StreamedFile : public CommandTest, public ::testing::WithParamInterface<StreamCase> {
 protected:
  // Random pictures of the table's sizes in every format the codecs write,
  // and the fixtures that are decoded whole.
  std::vector<std::string> MakeInputs() {
    const int sizes[][2] = {{1, 1}, {2, 3}, {17, 16}, {255, 7}, {9, 130}, {1030, 1030}};
    std::mt19937 rng(29);
    std::vector<std::string> inputs;
    for (const auto &size : sizes) {
      for (const char *ending : {"png", "tif", "pgm", "ppm", "bmp"}) {
        const bool grey = std::string(ending) == "pgm" || kivotest::Uniform(rng, 0, 1) == 0;
        CRasterImage picture(size[0], size[1], grey ? eGray8 : eRGB24Interleaved);
        kivotest::FillRandom(picture, rng);
        const std::string name =
            "in" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + "_" + ending + "." + ending;
        const std::string path = (folder / name).string();
        if (!CanWriteFormat(WritableFormatOfName(path))) continue;
        EXPECT_EQ(WriteImage(picture, path), "") << path;
        inputs.push_back(path);
      }
    }
    for (const char *fixture : {"grey300x200_interlaced.png", "grey300x200_progressive.jpg", "grey17x16_g4.tif"})
      inputs.push_back(DataPath(fixture));
    return inputs;
  }
};

// The outputs are read back by the codecs' own readers (ImageMagick checks
// what every writer writes in the codecs' tests).
Bytes ReadBackGrey(const std::string &path) {
  CRasterImage image;
  if (!ReadImage(path, image).empty() || image.type != eGray8) return {};
  return PixelBytes(image);
}

TEST_P(StreamedFile, EqualsTheWholeImagePathInEveryFormat) {
  const StreamCase &c = GetParam();
  std::vector<std::string> inputs = MakeInputs();
  // Under a budget of a few rows, only files read row by row can run (the
  // Windows build decodes PNG, JPEG and TIFF whole).
  if (std::find(c.options.begin(), c.options.end(), "--memory") != c.options.end()) {
    std::erase_if(inputs, [](const std::string &input) { return !ReadsRowByRow(WritableFormatOfName(input)); });
  }
  std::vector<Bytes> expected;
  for (const std::string &input : inputs) {
    expected.push_back(WholeImageResult(input, c));
    ASSERT_FALSE(expected.back().empty()) << input;
  }
  for (const char *format : {"png", "png1", "pbm", "tiff", "pgm"}) {
    if (std::string(format) == "tiff" && !CanWriteFormat(CodecFormat::eTiff)) continue;
    std::filesystem::remove_all(Out());
    std::filesystem::create_directory(Out());
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--format", format, "--output-dir", Out().string()});
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const CommandResult result = RunCommand(kCommandAlone, arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::filesystem::path in(inputs[i]);
      const std::string ending = std::string(format) == "png1" ? "png" : std::string(format) == "tiff" ? "tif" : format;
      const std::string output = (Out() / (in.stem().string() + "_bin." + ending)).string();
      EXPECT_EQ(ReadBackGrey(output), expected[i]) << inputs[i] << " as " << format;
    }
  }
}

// A run budget of 8 MiB over 4 jobs leaves each file 2 MiB, 0.9 MiB beside
// its rows: the 1030x1030 pictures are then read twice.
const StreamCase kStreamCases[] = {
    {"threshold and opening 3", {}, Opening(3)},
    {"opening 6", {"--open", "6"}, Opening(6)},
    {"no opening", {"--open", "0"}, Opening(0)},
    {"Otsu kept in memory", {"--threshold", "otsu"}, Level(GlobalLevelMethod::eOtsu)},
    {"Otsu read twice", {"--threshold", "otsu", "--memory", "8M", "--jobs", "4"}, Level(GlobalLevelMethod::eOtsu)},
    {"triangle kept in memory", {"--threshold", "triangle"}, Level(GlobalLevelMethod::eTriangle)},
    {"Li read twice", {"--threshold", "li", "--memory", "8M", "--jobs", "4"}, Level(GlobalLevelMethod::eLi)},
    {"Sauvola window 27", {"--local", "sauvola", "--window", "27", "--open", "0"}, Local(LocalMethod::eSauvola, 27, 0)},
    {"Bernsen and closing 3",
     {"--local", "bernsen", "--window", "5", "--close", "3"},
     Local(LocalMethod::eBernsen, 5, 3, 3)},
    {"Gaussian-C inverted",
     {"--local", "gaussian", "--window", "7", "--invert"},
     Local(LocalMethod::eGaussian, 7, 3, 0, true)},
    {"Wolf-Jolion read twice", {"--local", "wolf", "--window", "9"}, Local(LocalMethod::eWolf, 9)},
    {"Phansalkar, opening 2, closing 6",
     {"--local", "phansalkar", "--window", "15", "--open", "2", "--close", "6"},
     Local(LocalMethod::ePhansalkar, 15, 2, 6)},
    {"closing 4 inverted", {"--close", "4", "--invert"}, Cleaned(4, 0, true)},
    {"despeckled, streamed past 5 rows", {"--close", "3", "--despeckle", "5"}, Cleaned(3, 5, false)},
    {"despeckled inverted, streamed past 40 rows",
     {"--open", "0", "--despeckle", "40", "--invert"},
     Cleaned(0, 40, true, 0)},
};
INSTANTIATE_TEST_SUITE_P(Table, StreamedFile, ::testing::ValuesIn(kStreamCases), kivotest::CaseName());

}  // namespace
