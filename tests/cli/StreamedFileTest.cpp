// The command's streamed files against the in-memory pipeline on the same
// decoded pixels, byte for byte: a table of sizes, every input format the
// codecs write (and the fixtures that must be decoded whole), every binary
// output format; Otsu's level kept in memory and read twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kivo/codecs/ImageCodecs.h"
#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/cli/CommandTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/RandomImages.h"

namespace {

struct StreamCase {
  std::string name;
  std::vector<std::string> options;  // besides the format and the folders
  int open;
  bool otsu;
};

// The in-memory pipeline on what the codecs decode from input.
Bytes InMemoryResult(const std::string &input, const StreamCase &c) {
  CRasterImage image;
  if (!ReadImage(input, image).empty()) return {};
  ImageProcessor::BinarizePipelineSettings settings;
  settings.approximateGray = true;  // the command's default, as the demo's
  settings.maskSize = c.open;
  if (c.otsu) {
    CRasterImage grey(image.width, image.height, eGray8);
    ImageProcessor::ConvertImage(image, grey, true);
    settings.level = ImageProcessor::OtsuThreshold(grey);
  }
  CRasterImage output(image.width, image.height, eGray8);
  ImageProcessor::RunBinarizePipeline(image, output, settings);
  return PixelBytes(output);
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

TEST_P(StreamedFile, EqualsTheInMemoryPipelineInEveryFormat) {
  const StreamCase &c = GetParam();
  std::vector<std::string> inputs = MakeInputs();
  // Under a budget of a few rows, only files read row by row can run (the
  // Windows build decodes PNG, JPEG and TIFF whole).
  if (std::find(c.options.begin(), c.options.end(), "--memory-budget") != c.options.end()) {
    std::erase_if(inputs, [](const std::string &input) { return !ReadsRowByRow(WritableFormatOfName(input)); });
  }
  for (const char *format : {"png", "png1", "pbm", "tiff", "pgm"}) {
    if (std::string(format) == "tiff" && !CanWriteFormat(CodecFormat::eTiff)) continue;
    // ImageMagick reads those outputs back; the Windows build has PGM alone.
    if (std::string(format) != "pgm" && !HaveImageMagick()) continue;
    std::filesystem::remove_all(Out());
    std::filesystem::create_directory(Out());
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--format", format, "--output-dir", Out().string()});
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const CommandResult result = RunCommand(kCommandAlone, arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    for (const std::string &input : inputs) {
      const std::filesystem::path in(input);
      const std::string ending = std::string(format) == "png1" ? "png" : std::string(format) == "tiff" ? "tif" : format;
      const std::string output = (Out() / (in.stem().string() + "_bin." + ending)).string();
      EXPECT_EQ(OutputPixels(output), InMemoryResult(input, c)) << input << " as " << format;
    }
  }
}

const StreamCase kStreamCases[] = {
    {"threshold and opening 3", {}, 3, false},
    {"opening 6", {"--open", "6"}, 6, false},
    {"no opening", {"--open", "0"}, 0, false},
    {"Otsu kept in memory", {"--threshold", "otsu"}, 3, true},
    {"Otsu read twice", {"--threshold", "otsu", "--memory-budget", "1"}, 3, true},
};
INSTANTIATE_TEST_SUITE_P(Table, StreamedFile, ::testing::ValuesIn(kStreamCases), kivotest::CaseName());

}  // namespace
