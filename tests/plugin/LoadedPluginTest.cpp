// The real plug-in, loaded by the toolkit's own loader from the folder of
// this test (a copy of the library sits beside it): every name of the table
// is found, the uncalled entries decline, the four called entries take the
// demo's calls, and the demo's per-frame pipeline gives the same bytes with
// the plug-in as with the toolkit's own code, on the scene and on random
// frames.

#include <cstring>
#include <memory>
#include <random>
#include <sstream>

#include "PluginTestSupport.h"
#include "kivo/processing/ImageProcessor.h"
#include "kivo/processing/detail/PluginTable.h"
#include "tests/support/PluginSlots.h"

using namespace kivo::detail;

namespace {

using namespace kivotest;
using namespace plugintest;

// The demo's frame: grey, binarized in place, opened into the result image.
struct PipelineImages {
  explicit PipelineImages(const CRasterImage &frame)
      : result(frame.width, frame.height, eGray8), eroded(frame.width, frame.height, eGray8) {
    // Both images start with known bytes, the same in every instance, so a pixel that only one of
    // two compared runs writes shows up as a difference instead of depending on old memory.
    std::memset(result.pixels, 0x11, BufferSize(result));
    std::memset(eroded.pixels, 0x22, BufferSize(eroded));
  }
  CRasterImage result;
  CRasterImage eroded;
};

// The order matters because the images are reused: binarizing overwrites the grey values in
// result, eroding reads them from there into eroded, and dilating writes over result again. At the
// end result holds the opened image and eroded the step before it; the grey and binarized images
// are gone.
void RunDemoPipeline(const CRasterImage &frame, PipelineImages &images, int threshold, int openSize) {
  ImageProcessor::ConvertImage(frame, images.result, true);
  ImageProcessor::ThresholdBinarize(images.result, images.result, static_cast<unsigned char>(threshold));
  ImageProcessor::Erode(images.result, images.eroded, openSize);
  ImageProcessor::Dilate(images.eroded, images.result, openSize);
}

void ExpectSamePipeline(const CRasterImage &frame, int threshold, int openSize, const std::string &what) {
  PipelineImages withPlugin(frame), withoutPlugin(frame);
  // Taken before either run, so a write to the frame by the plug-in or by the toolkit's own code
  // is noticed at the end.
  const std::vector<std::uint8_t> frameBefore = Snapshot(frame);
  RunDemoPipeline(frame, withPlugin, threshold, openSize);
  {
    // The inner block ends this object's life right after the second run. The first run has to
    // stay outside it, or both would take the same path and the comparison would prove nothing.
    const BuiltInOnly builtInOnly;
    RunDemoPipeline(frame, withoutPlugin, threshold, openSize);
  }
  // Comparing inside EXPECT_TRUE keeps a failure to one line; EXPECT_EQ would print the contents
  // of both buffers.
  EXPECT_TRUE(Snapshot(withPlugin.result) == Snapshot(withoutPlugin.result)) << what << ": result images differ";
  EXPECT_TRUE(Snapshot(withPlugin.eroded) == Snapshot(withoutPlugin.eroded)) << what << ": eroded images differ";
  EXPECT_TRUE(Snapshot(frame) == frameBefore) << what << ": the frame was written";
}

std::unique_ptr<CRasterImage> LoadScene() {
  auto scene = std::make_unique<CRasterImage>();
  // Null when the scene cannot be read, so callers assert on the pointer before using it.
  if (!scene->LoadFromFile(KIVO_SOURCE_DIR "/data/tool_scene.bmp")) return nullptr;
  return scene;
}

TEST(LoadedPlugin, EveryNameOfTheTableIsFound) {
  for (int slot = 0; slot < kPluginEntryCount; ++slot)
    EXPECT_NE(pluginTable[slot], nullptr) << kPluginEntryNames[slot] << " was not found in the plug-in";
}

TEST(LoadedPlugin, UncalledEntriesDecline) {
  using DecliningEntry = int(KIVO_CDECL *)();
  for (int slot = 0; slot < kPluginEntryCount; ++slot) {
    // The called entries would read arguments that are not passed here, so they are skipped. An
    // empty slot is already reported by the test above and must not be called.
    if (IsCalledSlot(slot) || pluginTable[slot] == nullptr) continue;
    EXPECT_EQ(reinterpret_cast<DecliningEntry>(pluginTable[slot])(), 0) << kPluginEntryNames[slot];
  }
}

TEST(LoadedPlugin, TakesTheDemosCalls) {
  const auto scene = LoadScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->type, eRGB24Interleaved);
  PipelineImages images(*scene);
  // Calling through the table shows the entry's own answer, 1 for a call it took. Equal pipeline
  // bytes alone would not show who did the work. Each output is the next call's input, as in the
  // pipeline.
  EXPECT_EQ(PluginEntryAt<OptimizedConvertImageEntry>(ePluginConvertImage)(scene.get(), &images.result, 1, nullptr), 1);
  EXPECT_EQ(
      PluginEntryAt<OptimizedThresholdBinarizeEntry>(ePluginThresholdBinarize)(&images.result, &images.result, 39), 1);
  EXPECT_EQ(PluginEntryAt<OptimizedMorphology3x3Entry>(ePluginErode3x3)(&images.result, &images.eroded, nullptr), 1);
  EXPECT_EQ(PluginEntryAt<OptimizedMorphology3x3Entry>(ePluginDilate3x3)(&images.eroded, &images.result, nullptr), 1);
}

TEST(LoadedPlugin, DemoPipelineAgreesOnTheScene) {
  const auto scene = LoadScene();
  ASSERT_NE(scene, nullptr);
  CRasterImage planarScene(scene->width, scene->height, eRGB24Planar);
  // The same picture in the other colour layout, so that the planar path is compared on the scene
  // too.
  ImageProcessor::ConvertImage(*scene, planarScene, false);
  for (const int threshold : {0, 1, 39, 128, 254, 255})
    for (const int openSize : {2, 3, 5}) {
      const std::string settings = " threshold " + std::to_string(threshold) + " open size " + std::to_string(openSize);
      ExpectSamePipeline(*scene, threshold, openSize, "interleaved scene," + settings);
      ExpectSamePipeline(planarScene, threshold, openSize, "planar scene," + settings);
    }
}

TEST(LoadedPlugin, DemoPipelineAgreesOnRandomFrames) {
  constexpr Size kFrameSizes[] = {{1, 1}, {2, 3}, {3, 3}, {33, 17}, {64, 64}, {97, 31}, {640, 480}, {641, 11}};
  // The fixed seed repeats the same sequence in each run, so a failing frame can be met again.
  std::mt19937 rng(4711);
  for (const Size &size : kFrameSizes)
    for (const ImageType type : {eRGB24Interleaved, eRGB24Planar, eGray8})
      for (const bool binary : {false, true}) {
        CRasterImage frame(size.width, size.height, type);
        if (binary) {
          // Black and white frames: the opening then works on random binary images.
          CRasterImage mask(size.width, size.height, eGray8);
          FillRandomBinary(mask, rng);
          ImageProcessor::ConvertImage(mask, frame, false);
        } else {
          FillRandom(frame, rng);
        }
        // Threshold 1 lies between the 0 and 255 of a black and white frame, so binarizing keeps
        // its pattern for the opening.
        const int threshold = binary ? 1 : Uniform(rng, 0, 255);
        std::ostringstream what;
        what << SizeName(size) << " type " << type << (binary ? " binary" : " random") << " threshold " << threshold;
        ExpectSamePipeline(frame, threshold, 3, what.str());
      }
}

}  // namespace
