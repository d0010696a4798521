// Records whose fields cannot describe their buffer: left by a failed load
// (a size but no pixels), with a negative size, a size whose byte count does
// not fit in 31 bits, or a bytesPerPixel that is not its type's. Every
// operation refuses them with its mismatch line (clearing, which has none,
// silently) and writes no byte, wherever the record stands.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/PluginSlots.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace imagetest;
using namespace kivotest;

struct Defect {
  const char *name;
  int width, height;
  ImageType type;
  int bytesPerPixel;
  bool hasPixels;
};

const Defect kDefects[] = {
    {"LeftByFailedLoad", 5, 4, eGray8, 1, false},
    {"NegativeSize", -4, -4, eGray8, 1, true},
    {"NegativeWidth", -4, 4, eGray8, 1, true},
    {"CountBeyondInt", 65536, 65537, eGray8, 1, true},
    {"ThreeBytesPerGreyPixel", 5, 4, eGray8, 3, true},
    {"ZeroBytesPerGreyPixel", 5, 4, eGray8, 0, true},
    {"OneBytePerColourPixel", 5, 4, eRGB24Interleaved, 1, true},
};

// A record over a borrowed buffer of 64 bytes with guards on both sides,
// every byte 0x33; the buffer is far smaller than a record of a wrong size
// claims, so an operation that trusts the fields runs past it.
class RecordOverSmallBuffer {
 public:
  static constexpr std::size_t kBytes = 64 + 2 * 64;

  RecordOverSmallBuffer(int width, int height, ImageType type, int bytesPerPixel, bool hasPixels)
      : image(width, height, type, true), storage(kBytes, 0x33) {
    image.bytesPerPixel = bytesPerPixel;
    if (hasPixels) image.pixels = storage.data() + 64;
  }
  explicit RecordOverSmallBuffer(const Defect &d)
      : RecordOverSmallBuffer(d.width, d.height, d.type, d.bytesPerPixel, d.hasPixels) {}

  bool Untouched() const { return storage == std::vector<std::uint8_t>(kBytes, 0x33); }

  CRasterImage image;

 private:
  std::vector<std::uint8_t> storage;
};

using Call = std::function<void(const CRasterImage &input, CRasterImage &output)>;

struct Operation {
  const char *name;
  Call call;
  const char *line;  // what a refused record prints
};

RegionOfInterest WholeOf(const CRasterImage &image) { return Region(0, 0, image.width - 1, image.height - 1); }

const Operation kOperations[] = {
    {"ConvertImage", [](auto &in, auto &out) { ImageProcessor::ConvertImage(in, out, true); },
     "error: input and output image do not match for ImageProcessor::ConvertImage\n"},
    {"CopyImage", [](auto &in, auto &out) { ImageProcessor::CopyImage(in, out); },
     "error: input and output image do not match for ImageProcessor::CopyImage\n"},
    {"CopyImageFullSizeRegion",
     [](auto &in, auto &out) {
       const RegionOfInterest region = WholeOf(in);
       ImageProcessor::CopyImage(in, out, &region, true);
     },
     "error: input and output image do not match for ImageProcessor::CopyImage\n"},
    {"CopyImageCutOut",
     [](auto &in, auto &out) {
       const RegionOfInterest region = WholeOf(in);
       ImageProcessor::CopyImage(in, out, &region, false);
     },
     "error: ROI and output image do not match for ImageProcessor::CopyImage\n"},
    {"ThresholdBinarize", [](auto &in, auto &out) { ImageProcessor::ThresholdBinarize(in, out, 1); },
     "error: input and output image do not match for ImageProcessor::ThresholdBinarize\n"},
    {"Erode3", [](auto &in, auto &out) { ImageProcessor::Erode(in, out, 3); },
     "error: input and output image do not match for Erode3x3\n"},
    {"Dilate3", [](auto &in, auto &out) { ImageProcessor::Dilate(in, out, 3); },
     "error: input and output image do not match for Dilate3x3\n"},
    {"Erode5", [](auto &in, auto &out) { ImageProcessor::Erode(in, out, 5); },
     "error: input and output image do not match for ImageProcessor::Erode\n"},
    {"Dilate5", [](auto &in, auto &out) { ImageProcessor::Dilate(in, out, 5); },
     "error: input and output image do not match for ImageProcessor::Dilate\n"},
};

// Clearing takes one image, which is the output here.
const Operation kClearOperations[] = {
    {"ClearImage", [](auto &, auto &out) { ImageProcessor::ClearImage(out); }, ""},
    {"ClearImageRegion",
     [](auto &, auto &out) {
       const RegionOfInterest region = Region(0, 0, 3, 3);
       ImageProcessor::ClearImage(out, &region);
     },
     ""},
};

// Where the defective record stands: as input beside a sound output, as
// output beside a sound input, or as both (in place).
enum class Place { eInput, eOutput, eInPlace };

using Param = std::tuple<Operation, Defect, Place>;

class MalformedRecord : public testing::TestWithParam<Param> {
 protected:
  BuiltInOnly builtInOnly;  // the toolkit's own code is under test, not a plug-in's
};

TEST_P(MalformedRecord, IsRefusedAndNothingIsWritten) {
  const auto &[operation, defect, place] = GetParam();
  RecordOverSmallBuffer defective(defect);
  // The sound partner: the layout that the record claims, with the right
  // bytesPerPixel and a real buffer where that layout has one.
  const bool claimable = defect.width >= 0 && defect.height >= 0 && defect.width * std::int64_t{defect.height} < 64;
  GuardedImage sound(claimable ? defect.width : 0, claimable ? defect.height : 0, defect.type, 0x33);
  if (!claimable) {
    sound.image.width = defect.width;
    sound.image.height = defect.height;
  }
  const std::vector<std::uint8_t> soundBefore = sound.AllBytes();

  const std::string printed = CapturedStdout([&] {
    switch (place) {
      case Place::eInput:
        operation.call(defective.image, sound.image);
        break;
      case Place::eOutput:
        operation.call(sound.image, defective.image);
        break;
      case Place::eInPlace:
        operation.call(defective.image, defective.image);
        break;
    }
  });

  EXPECT_EQ(printed, operation.line);
  EXPECT_TRUE(defective.Untouched());
  EXPECT_EQ(sound.AllBytes(), soundBefore);
}

std::string ParamName(const testing::TestParamInfo<Param> &info) {
  const auto &[operation, defect, place] = info.param;
  const char *where = place == Place::eInput ? "AsInput" : place == Place::eOutput ? "AsOutput" : "InPlace";
  return std::string(operation.name) + "_" + defect.name + "_" + where;
}

INSTANTIATE_TEST_SUITE_P(Records, MalformedRecord,
                         testing::Combine(testing::ValuesIn(kOperations), testing::ValuesIn(kDefects),
                                          testing::Values(Place::eInput, Place::eOutput, Place::eInPlace)),
                         ParamName);
INSTANTIATE_TEST_SUITE_P(Cleared, MalformedRecord,
                         testing::Combine(testing::ValuesIn(kClearOperations), testing::ValuesIn(kDefects),
                                          testing::Values(Place::eOutput)),
                         ParamName);

}  // namespace
