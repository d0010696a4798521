// The one-pass pipeline with a local threshold against ConvertImage,
// LocalThreshold, Erode and Dilate called one after another, byte for byte:
// small and odd sizes, masks that take the bit rows and the byte rows,
// several methods and windows, every input type, 1 and 3 threads and every
// processor; and a refused parameter set.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/ImageProcessor.h"
#include "tests/support/ImageBuffers.h"
#include "tests/support/RandomImages.h"
#include "tests/support/StandardOutput.h"

namespace {

using namespace kivotest;
using ImageProcessor::BinarizePipelineSettings;

// Builds the expected bytes with separate calls. The grey image is spent once thresholded, so it
// serves as the erosion's output and the dilation can write back into binary. The settings must
// have local set, as it is dereferenced here.
std::vector<std::uint8_t> FourCalls(const CRasterImage &input, const BinarizePipelineSettings &s) {
  CRasterImage grey(input.width, input.height, eGray8), binary(input.width, input.height, eGray8);
  ImageProcessor::ConvertImage(input, grey, s.approximateGray);
  ImageProcessor::LocalThreshold(grey, binary, *s.local);
  // Masks below 2 skip the opening, so mask 0 compares the bare threshold.
  if (s.maskSize >= 2) {
    ImageProcessor::Erode(binary, grey, s.maskSize);
    ImageProcessor::Dilate(grey, binary, s.maskSize);
  }
  return PixelBytes(binary);
}

TEST(LocalPipeline, MatchesLocalThresholdThenTheOpening) {
  std::mt19937 rng(4100);
  struct Method {
    LocalMethod method;
    int window;
  };
  const Method methods[] = {
      {LocalMethod::eSauvola, 27}, {LocalMethod::eMean, 5}, {LocalMethod::eBernsen, 3}, {LocalMethod::eNiblack, 15}};
  for (const Method &m : methods)
    for (const int mask : {0, 2, 3, 4, 5, 8})
      for (int i = 0; i < 12; ++i) {
        LocalThresholdParameters parameters = LocalThresholdDefaults(m.method);
        parameters.window = m.window;
        // The first three rounds give 1x3, 2x2 and 3x1, images smaller than most of the windows;
        // the rest are random up to 150 a side.
        const int width = i < 3 ? i + 1 : Uniform(rng, 1, 150), height = i < 3 ? 3 - i : Uniform(rng, 1, 150);
        const auto type = static_cast<ImageType>(Uniform(rng, 0, 2));
        CRasterImage input(width, height, type);
        FillRandom(input, rng);
        BinarizePipelineSettings settings{Uniform(rng, 0, 1) == 1, 39, mask, Uniform(rng, 0, 3)};
        // Only the address is stored, so parameters must outlive both runs, and later changes to
        // it are seen through settings.
        settings.local = &parameters;
        CRasterImage output(width, height, eGray8);
        ImageProcessor::RunBinarizePipeline(input, output, settings);
        // Set after the pipeline has run: FourCalls reads it through settings.local, so the
        // separate LocalThreshold call uses the thread count drawn for the pipeline.
        parameters.threads = settings.threads;
        ASSERT_EQ(PixelBytes(output), FourCalls(input, settings))
            << width << "x" << height << " method " << static_cast<int>(m.method) << " mask " << mask << " type "
            << type << " threads " << settings.threads;
      }
}

TEST(LocalPipeline, RefusedParametersPrintLocalThresholdsLineAndWriteNothing) {
  const auto input = FilledImage(8, 6, 200, eRGB24Interleaved);
  // 0x5A is neither 0 nor 255, so a binarized pixel written despite the refusal would show in the
  // snapshot.
  const auto output = FilledImage(8, 6, 0x5A);
  const auto before = Snapshot(*output);
  LocalThresholdParameters parameters;
  // An even window has no centre pixel and is refused.
  parameters.window = 4;
  BinarizePipelineSettings settings;
  settings.local = &parameters;
  EXPECT_EQ(CapturedStdout([&] { ImageProcessor::RunBinarizePipeline(*input, *output, settings); }),
            "error: parameters are not valid for ImageProcessor::LocalThreshold\n");
  EXPECT_EQ(Snapshot(*output), before);
}

}  // namespace
