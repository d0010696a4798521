/*
 * Prepares input images for the tests of the batch command, computes binarized results directly
 * with ImageProcessor, and reads image files back as pixels to compare. The inputs are made once
 * per test process, in a temporary folder named after the process id, and an environment
 * registered with googletest removes them at the end. Formats outside the toolkit's own loader go
 * through ImageMagick, run by the shell. Where it is not installed, fewer inputs exist and those
 * decoders return null or empty bytes, so callers have to check for that.
 */
#include "tests/cli/CommandTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "kivo/image/SaveToFile.h"
#include "kivo/processing/BinaryCleanup.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/codecs/OrientedFiles.h"

// Runs the steps in a fixed order, mostly in place on result: grey conversion, threshold, opening,
// closing, despeckling. Standard output is captured throughout, and googletest allows one such
// capture at a time, so the caller must not have one active.
Bytes DemoResult(const CRasterImage &frame, const DemoSettings &settings) {
  CRasterImage result(frame.width, frame.height, eGray8);
  CRasterImage eroded(frame.width, frame.height, eGray8);
  // Mask sizes below 2 make the morphology print its refusal; not checked here.
  testing::internal::CaptureStdout();
  ImageProcessor::ConvertImage(frame, result, !settings.weighted);
  // A local threshold takes precedence over the others; after it come Otsu, the automatic level
  // and last the fixed value.
  if (settings.local) {
    ImageProcessor::LocalThreshold(result, result, *settings.local);
  } else {
    const int threshold = settings.otsu        ? ImageProcessor::OtsuThreshold(result)
                          : settings.automatic ? ImageProcessor::AutomaticLevel(result, *settings.automatic)
                                               : settings.threshold;
    // 256 does not fit an unsigned char and the cast below would turn it into 0, so such levels
    // take a branch of their own.
    if (threshold >= 256) {
      ImageProcessor::ClearImage(result);
    } else {
      ImageProcessor::ThresholdBinarize(result, result, static_cast<unsigned char>(threshold));
    }
  }
  // Erosion followed by dilation with the same size is an opening. It runs for any value of open,
  // whereas closing and despeckling are left out at 0.
  ImageProcessor::Erode(result, eroded, settings.open);
  ImageProcessor::Dilate(eroded, result, settings.open);
  if (settings.close != 0) ImageProcessor::Close(result, result, settings.close);
  if (settings.despeckle != 0) ImageProcessor::Despeckle(result, result, settings.despeckle);
  testing::internal::GetCapturedStdout();
  return PixelBytes(result);
}

bool HaveImageMagick() {
  // The shell is asked once; the static keeps the answer for the rest of the run.
  static const bool have = std::system("command -v convert >/dev/null 2>&1") == 0;
  return have;
}

// Gives an empty string when the command fails, which callers cannot tell from a command that
// printed nothing. Standard error is dropped, and a trailing newline is kept.
std::string ShellOutput(const std::string &command) {
  const CommandResult result = RunCommand("/bin/sh", {"-c", command});
  return result.status == 0 ? result.out : std::string();
}

namespace {

// Asks identify for the size and colour space first, because the raw samples that convert writes
// carry no header. Returns null when ImageMagick is absent, the facts cannot be parsed or the
// sample count does not fit.
std::unique_ptr<CRasterImage> DecodeWithImageMagick(const std::string &path) {
  if (!HaveImageMagick()) return nullptr;
  int width = 0, height = 0;
  char colourspace[32] = {};
  // The path stands between single quotes for the shell, so it must not contain one.
  const std::string facts = ShellOutput("identify -format '%w %h %[colorspace]' '" + path + "'");
  // At most 31 characters are read, which leaves room for the terminating null in the 32 bytes.
  if (std::sscanf(facts.c_str(), "%d %d %31s", &width, &height, colourspace) != 3) return nullptr;
  const bool grey = std::string(colourspace) == "Gray";
  const std::string raw = ShellOutput("convert '" + path + "' -depth 8 " + (grey ? "gray" : "rgb") + ":-");
  auto image = std::make_unique<CRasterImage>(width, height, grey ? eGray8 : eRGB24Interleaved);
  // Guards the copy into the pixel buffer. A grey image of 37 by 23 needs exactly 851 bytes; the
  // empty string of a failed command, or the samples of several pages, do not match.
  if (raw.size() != static_cast<std::size_t>(image->bytesPerPixel) * width * height) return nullptr;
  std::copy(raw.begin(), raw.end(), image->pixels);
  return image;
}

// Fills the folder in two stages: files made with the toolkit and plain file calls, then variants
// that need convert. Later steps read files written by earlier ones, so the order matters.
void MakeInputs(const std::filesystem::path &in) {
  // Creates the input folder itself and, inside it, a directory whose name ends like an image
  // file.
  std::filesystem::create_directories(in / "folder.bmp");
  const std::string scene = (in / "scene.bmp").string();
  std::filesystem::copy_file(KIVO_SOURCE_DIR "/data/tool_scene.bmp", scene);
  // The fixed seed gives the same pixels in each run, as the standard defines the sequence of
  // mt19937.
  std::mt19937 random(3);
  CRasterImage grey(37, 23, eGray8), colour(41, 29, eRGB24Planar);
  for (int i = 0; i < 37 * 23; ++i) grey.pixels[i] = static_cast<unsigned char>(random());
  for (int i = 0; i < 3 * 41 * 29; ++i) colour.pixels[i] = static_cast<unsigned char>(random());
  SaveToFile(grey, (in / "grey.pgm").string().c_str());
  SaveToFile(colour, (in / "colour.ppm").string().c_str());
  const Bytes sceneBytes = ReadWholeFile(scene);
  std::FILE *file = std::fopen((in / "damaged.bmp").string().c_str(), "wb");
  std::fwrite(sceneBytes.data(), 1, 2000, file);  // the header and a few rows
  std::fclose(file);
  file = std::fopen((in / "notes.txt").string().c_str(), "wb");
  std::fputs("not an image\n", file);
  std::fclose(file);
  file = std::fopen((in / "list.txt").string().c_str(), "wb");
  // Mixes line endings on purpose of the list's content: a CR LF line, an empty line and a line
  // ending in LF alone; binary mode keeps these bytes as written.
  std::fprintf(file, "%s/scene.bmp\r\n\n%s/grey.pgm\n", in.string().c_str(), in.string().c_str());
  std::fclose(file);
  // Opening for writing and closing at once leaves a file of zero bytes.
  std::fclose(std::fopen((in / "empty.png").string().c_str(), "wb"));
  if (!HaveImageMagick()) return;
  const std::string to = "convert '" + scene + "' ";
  const std::string at = in.string() + "/";
  // The commands run in this order: scene-right-top.tif has to exist before the command that turns
  // it upright.
  for (const std::string &command : {
           to + "'" + at + "scene.png'",
           to + "-colorspace Gray -depth 8 -define png:color-type=0 '" + at + "scene-grey.png'",
           to + "-depth 16 -define png:bit-depth=16 '" + at + "scene-16bit.png'",
           to + "'PNG8:" + at + "scene-palette.png'",
           to + "-alpha set -channel A -evaluate set 50% +channel -define png:color-type=6 '" + at + "scene-alpha.png'",
           to + "-interlace PNG '" + at + "scene-interlaced.png'",
           to + "-quality 90 -sampling-factor 1x1 '" + at + "scene-jpeg.jpg'",
           to + "-colorspace Gray -quality 90 '" + at + "scene-grey-jpeg.jpg'",
           to + "-compress lzw '" + at + "scene.tif'",
           to + "-colorspace Gray -monochrome -compress group4 '" + at + "scene-g4.tif'",
           to + "-monochrome '" + at + "scene-mono.pbm'",
           to + "-negate '" + at + "scene-negated.ppm'",
           to + "'(' '" + scene + "' -negate ')' '" + at + "scene-pages.tif'",
           "convert '" + at + "grey.pgm' -depth 16 '" + at + "grey-16bit.pgm'",
           "convert '" + at + "grey.pgm' -compress none '" + at + "grey-ascii.pgm'",
           // Pages of three sizes and kinds: colour, grey, 1-bit.
           to + "'" + at + "grey.pgm' '(' '" + scene + "' -monochrome ')' '" + at + "three-pages.tif'",
           to + "-orient right-top '" + at + "scene-right-top.tif'",
           "convert '" + at + "scene-right-top.tif' -auto-orient '" + at + "scene-right-top-upright.ppm'",
       }) {
    // A failed command is reported with its text, but the remaining inputs are still made.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::filesystem::copy_file(scene, in / "three-pages-p2.bmp");
  const std::string exif = at + "scene-exif8.jpg";
  file = std::fopen(exif.c_str(), "wb");
  const Bytes jpeg = WithExifOrientation(ReadWholeFile(at + "scene-jpeg.jpg"), 8, true);
  std::fwrite(jpeg.data(), 1, jpeg.size(), file);
  // Closing flushes the buffered bytes, which has to happen before convert reads the file below.
  std::fclose(file);
  const std::string upright = "convert '" + exif + "' -auto-orient '" + at + "scene-exif8-upright.ppm'";
  EXPECT_EQ(std::system(upright.c_str()), 0) << upright;
}

}  // namespace

// Chooses the decoder by the ending, compared with its case. Other endings try the toolkit first
// and ImageMagick second; null means that neither could read the file.
std::unique_ptr<CRasterImage> DecodedInput(const std::string &path) {
  const std::string ending = std::filesystem::path(path).extension().string();
  if (ending == ".png" || ending == ".jpg" || ending == ".tif" || ending == ".pbm") return DecodeWithImageMagick(path);
  auto image = std::make_unique<CRasterImage>();
  // PGM and PPM files that the toolkit does not read (ASCII, 16 bits).
  if (!image->LoadFromFile(path.c_str())) return DecodeWithImageMagick(path);
  return image;
}

// Returns one byte per pixel, or nothing when the file cannot be read or is not grey, so an empty
// result never stands for a valid image.
Bytes OutputPixels(const std::string &path) {
  const std::string ending = std::filesystem::path(path).extension().string();
  if (ending == ".png" || ending == ".PNG" || ending == ".pbm" || ending == ".tif") {
    const std::string kind = ShellOutput("identify -format '%z %[colorspace]' '" + path + "'");
    // The whole text has to match, so a colour image or one of 16 bits per sample is rejected.
    if (kind != "8 Gray" && kind != "1 Gray") return {};
    const auto image = DecodeWithImageMagick(path);
    return image != nullptr ? PixelBytes(*image) : Bytes();
  }
  CRasterImage image;
  if (!image.LoadFromFile(path.c_str())) return {};
  if (image.type == eGray8) return PixelBytes(image);
  Bytes grey;
  for (std::size_t i = 0; i < static_cast<std::size_t>(image.width) * image.height; ++i) {
    // Three bytes per pixel, side by side: pixel 5 takes bytes 15 to 17. A single pixel with
    // unequal values rejects the image.
    const unsigned char *rgb = image.pixels + 3 * i;
    if (rgb[0] != rgb[1] || rgb[1] != rgb[2]) return {};
    grey.push_back(rgb[0]);
  }
  return grey;
}

const std::filesystem::path &InputFolder() {
  // Made on the first call and shared by all later ones, so a test that changes a file here
  // changes it for the tests after it. The process id keeps test programs running at the same time
  // apart, and remove_all clears what an earlier process with the same id may have left.
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("kivo-binarize-inputs-" + std::to_string(getpid()));
    std::filesystem::remove_all(made);
    MakeInputs(made);
    return made;
  }();
  return folder;
}

namespace {

// Removes the shared inputs when the test program ends.
class InputCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    // The path is built again because calling InputFolder here would create the inputs if no test
    // had used them; both expressions have to stay the same. With the error code, a failed removal
    // does not throw.
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("kivo-binarize-inputs-" + std::to_string(getpid())), ignored);
  }
};
// Initializing this constant registers the environment before main runs. Googletest takes
// ownership of the object, so it must not be deleted here.
const auto *const kCleanup = ::testing::AddGlobalTestEnvironment(new InputCleanup);

}  // namespace
