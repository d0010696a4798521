/*
 * Checks the images and the level, then computes the binary result straight into the output image.
 * Without an opening the rows are thresholded on the calling thread; otherwise the image is cut
 * into bands that RunBands shares out, each with row stages of its own. Bands share only the
 * input, the settings and the output image, where each has its own rows.
 */
#include "kivo/processing/BinarizePipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kivo/processing/detail/BandThreads.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/RowStages.h"

using namespace kivo::detail;

namespace {

using ImageProcessor::BinarizePipelineSettings;

// The image's own rows in, the output image's rows out.
class CImageEnds {
 public:
  CImageEnds(const CRasterImage &input, CRasterImage &output, const BinarizePipelineSettings &settings)
      : input(input), output(output), settings(settings) {}
  bool Binarize(int i, std::uint8_t *out) {
    BinarizedRow(input, i, settings.approximateGray, settings.level, out);
    return true;
  }
  std::uint8_t *OutputRow(int k) {
    return output.pixels + static_cast<std::size_t>(k) * static_cast<std::size_t>(output.width);
  }
  // Nothing to pass on: OutputRow hands out the image's own memory.
  bool Emit(int, const std::uint8_t *) { return true; }

 private:
  const CRasterImage &input;
  CRasterImage &output;
  const BinarizePipelineSettings &settings;
};

}  // namespace

void ImageProcessor::RunBinarizePipeline(const CRasterImage &input, CRasterImage &output,
                                         const BinarizePipelineSettings &settings) {
  const char *operation = "ImageProcessor::RunBinarizePipeline";
  if (!GreyOutputFits(input, output, operation) || !ThresholdLevelAccepted(settings.level, operation)) return;
  if (input.width == 0 || input.height == 0) return;
  if (settings.maskSize < 2) {
    CImageEnds ends(input, output, settings);
    RunThresholdRows(input.height, ends);
    return;
  }
  // Each band reads the 3r rows of context above it once more, so bands
  // are as tall as the threads allow.
  const long long pixels = static_cast<long long>(input.width) * input.height;
  // No more threads than rows, so that bandHeight is at least 1.
  const int threads = std::min(BandThreadsFor(pixels, settings.threads), input.height);
  const int bandHeight = (input.height + threads - 1) / threads;
  // Rounded up again from bandHeight, so no band is empty: 9 rows on 4 threads make bands of 3
  // rows, hence 3 bands rather than 4.
  const int bands = (input.height + bandHeight - 1) / bandHeight;
  RunBands(bands, [&](int band) {
    const int first = band * bandHeight;
    CImageEnds ends(input, output, settings);
    CRowStages<CImageEnds>(input.width, input.height, settings.maskSize, ends)
        .Run(first, std::min(input.height, first + bandHeight));
  });
}
