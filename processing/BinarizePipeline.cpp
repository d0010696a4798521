#include "kivo/processing/BinarizePipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kivo/processing/detail/BitRows.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/LocalPipeline.h"
#include "kivo/processing/detail/OpeningBands.h"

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
  bool BinarizeBits(int i, std::uint8_t *scratch, std::uint64_t *bits) {
    BinarizedBitRow(input, i, settings.approximateGray, settings.level, scratch, bits);
    return true;
  }
  std::uint8_t *OutputRow(int k) {
    return output.pixels + static_cast<std::size_t>(k) * static_cast<std::size_t>(output.width);
  }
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
  if (!GreyOutputFits(input, output, operation)) return;
  if (settings.local != nullptr) return RunLocalPipeline(input, output, settings);
  if (!ThresholdLevelAccepted(settings.level, operation)) return;
  if (input.width == 0 || input.height == 0) return;
  if (settings.maskSize < 2) {
    CImageEnds ends(input, output, settings);
    RunThresholdRows(input.height, ends);
    return;
  }
  RunOpeningBands(input.width, input.height, settings, [&] { return CImageEnds(input, output, settings); });
}
