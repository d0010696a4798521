#include "kivo/processing/detail/LocalPipeline.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "kivo/processing/detail/BitRows.h"
#include "kivo/processing/detail/OpeningBands.h"
#include "kivo/processing/detail/PipelineRows.h"

namespace kivo::detail {

namespace {

// The thresholded image's rows in, the output image's rows out.
class CBinaryEnds {
 public:
  CBinaryEnds(const CRasterImage &binary, CRasterImage &output) : binary_(binary), output_(output) {}
  bool Binarize(int i, std::uint8_t *out) {
    std::memcpy(out, Row(binary_, i), static_cast<std::size_t>(binary_.width));
    return true;
  }
  bool BinarizeBits(int i, std::uint8_t *, std::uint64_t *bits) {
    PackedRow(Row(binary_, i), binary_.width, bits);
    return true;
  }
  std::uint8_t *OutputRow(int k) { return Row(output_, k); }
  bool Emit(int, const std::uint8_t *) { return true; }

 private:
  static std::uint8_t *Row(const CRasterImage &image, int y) {
    return image.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
  }
  const CRasterImage &binary_;
  CRasterImage &output_;
};

// input itself when it is grey, else its grey image in grey.
const CRasterImage &GreyImage(const CRasterImage &input, bool approximateGray, std::unique_ptr<CRasterImage> &grey) {
  if (input.type == eGray8) return input;
  grey = std::make_unique<CRasterImage>(input.width, input.height, eGray8);
  const auto rowBytes = static_cast<std::size_t>(input.width);
  for (int y = 0; y < input.height; ++y) {
    std::uint8_t *row = grey->pixels + static_cast<std::size_t>(y) * rowBytes;
    const std::uint8_t *made = GreyRow(input, y, approximateGray, row);
    if (made != row) std::memcpy(row, made, rowBytes);
  }
  return *grey;
}

}  // namespace

void RunLocalPipeline(const CRasterImage &input, CRasterImage &output,
                      const ImageProcessor::BinarizePipelineSettings &settings) {
  LocalThresholdParameters parameters = *settings.local;
  parameters.threads = settings.threads;
  if (input.width == 0 || input.height == 0) {
    ImageProcessor::LocalThreshold(output, output, parameters);  // its line for refused parameters
    return;
  }
  std::unique_ptr<CRasterImage> greyImage;
  const CRasterImage &grey = GreyImage(input, settings.approximateGray, greyImage);
  if (settings.maskSize < 2) return ImageProcessor::LocalThreshold(grey, output, parameters);
  CRasterImage binary(input.width, input.height, eGray8);
  // Every pixel LocalThreshold sets is 0 or 255: a 1 left in the first one
  // means it refused the parameters (and printed its line).
  binary.pixels[0] = 1;
  ImageProcessor::LocalThreshold(grey, binary, parameters);
  if (binary.pixels[0] == 1) return;
  RunOpeningBands(input.width, input.height, settings, [&] { return CBinaryEnds(binary, output); });
}

}  // namespace kivo::detail
