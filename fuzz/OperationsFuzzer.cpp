// The image operations on random images in buffers of exactly their pixel
// bytes: random sizes (0 included), types, regions whose bounds reach the
// ends of the int range, mask sizes 0..12 and a few huge ones, outputs apart,
// in place and in a second record over the input's buffer. The sanitizers
// catch every byte touched outside a buffer; the threshold, the erosion and
// the dilation are compared with a direct statement of what they compute.

#include <climits>
#include <cstring>

#include "FuzzImages.h"
#include "MorphologyStatement.h"
#include "kivo/processing/ImageProcessor.h"

using namespace kivofuzz;

namespace {

enum class Operation { eCopy, eClear, eConvert, eThreshold, eErode, eDilate, eCount };

int ConsumeMaskSize(FuzzedDataProvider &data) {
  static constexpr int kHuge[] = {INT_MIN, -1, 13, 64, 65537, 1 << 30, INT_MAX - 1, INT_MAX};
  if (data.ConsumeBool()) return data.ConsumeIntegralInRange(0, 12);
  return kHuge[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kHuge) - 1)];
}

// The threshold of two grey images of one size: 255 where the input reaches
// the threshold. Any other pair prints a line and writes nothing.
void CheckThreshold(const std::vector<std::uint8_t> &input, const std::vector<std::uint8_t> &outputBefore,
                    const ExactBuffer &outBuffer, bool inPlace, unsigned char threshold, bool matches) {
  const std::vector<std::uint8_t> after = outBuffer.Snapshot();
  if (!matches) {
    Require(after == (inPlace ? input : outputBefore));
    return;
  }
  for (std::size_t i = 0; i < after.size(); ++i) Require(after[i] == (input[i] >= threshold ? 255 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  PrepareToolkitUnderTest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const auto operation =
      static_cast<Operation>(data.ConsumeIntegralInRange(0, static_cast<int>(Operation::eCount) - 1));
  const bool morphology = operation == Operation::eErode || operation == Operation::eDilate;
  const bool grey = operation == Operation::eThreshold || morphology;

  const int width = ConsumeWidth(data), height = ConsumeSide(data);
  const ImageType inputType = grey && data.ConsumeProbability<float>() < 0.9f ? eGray8 : ConsumeType(data);
  FuzzImage input(width, height, inputType, data);
  const Placement placement = ConsumePlacement(data);
  RegionOfInterest region = ConsumeRegion(data, width, height);
  const RegionOfInterest *maybeRegion = data.ConsumeBool() ? &region : nullptr;
  const bool fullSizeOutput = data.ConsumeBool();
  // A separate output: mostly the input's layout, sometimes another; for a
  // cut-out copy mostly the region's size, when that is a size.
  const bool sameLayout = data.ConsumeProbability<float>() < 0.8f;
  int outputWidth = sameLayout ? width : ConsumeWidth(data);
  int outputHeight = sameLayout ? height : ConsumeSide(data);
  const std::int64_t regionWidth = std::int64_t{region.maxX} - region.minX + 1;
  const std::int64_t regionHeight = std::int64_t{region.maxY} - region.minY + 1;
  if (operation == Operation::eCopy && maybeRegion != nullptr && !fullSizeOutput && sameLayout && regionWidth >= 0 &&
      regionWidth <= 40 && regionHeight >= 0 && regionHeight <= 40) {
    outputWidth = static_cast<int>(regionWidth);
    outputHeight = static_cast<int>(regionHeight);
  }
  const ImageType outputType = operation == Operation::eConvert || !sameLayout ? ConsumeType(data) : inputType;
  FuzzImage separate(outputWidth, outputHeight, outputType, data);
  CRasterImage borrowed;
  Borrow(borrowed, input.record);
  CRasterImage &output = placement == Placement::eSeparate     ? separate.record
                         : placement == Placement::eSameRecord ? input.record
                                                               : borrowed;
  const ExactBuffer &outputBuffer = placement == Placement::eSeparate ? separate.buffer : input.buffer;
  const bool inPlace = placement != Placement::eSeparate;
  // A record that does not describe its buffer makes the operation refuse
  // the call: nothing may change then.
  const bool inputDamaged = operation != Operation::eClear && Damage(input.record, data);
  // The input's own record is damaged once, not twice (a second damage can
  // undo the first).
  const bool sharesRecord = placement == Placement::eSameRecord && operation != Operation::eClear;
  const bool outputDamaged = sharesRecord ? inputDamaged : Damage(output, data);
  const bool refused = inputDamaged || outputDamaged;

  const std::vector<std::uint8_t> inputBefore = input.buffer.Snapshot();
  const std::vector<std::uint8_t> outputBefore = outputBuffer.Snapshot();

  switch (operation) {
    case Operation::eCopy:
      ImageProcessor::CopyImage(input.record, output, maybeRegion, fullSizeOutput);
      break;
    case Operation::eClear:
      ImageProcessor::ClearImage(output, maybeRegion);
      break;
    case Operation::eConvert:
      ImageProcessor::ConvertImage(input.record, output, data.ConsumeBool(), maybeRegion);
      break;
    case Operation::eThreshold: {
      const auto threshold = data.ConsumeIntegral<unsigned char>();
      ImageProcessor::ThresholdBinarize(input.record, output, threshold);
      const bool matches = !refused && input.record.IsCompatible(output) && inputType == eGray8;
      CheckThreshold(inputBefore, outputBefore, outputBuffer, inPlace, threshold, matches);
      break;
    }
    case Operation::eErode:
    case Operation::eDilate: {
      const int maskSize = ConsumeMaskSize(data);
      const bool erosion = operation == Operation::eErode;
      if (erosion)
        ImageProcessor::Erode(input.record, output, maskSize, maybeRegion);
      else
        ImageProcessor::Dilate(input.record, output, maskSize, maybeRegion);
      const bool matches = !refused && input.record.IsCompatible(output) && inputType == eGray8;
      if (maskSize < 2 || !matches) {
        Require(outputBuffer.Snapshot() == outputBefore);
      } else {
        Require(outputBuffer.Snapshot() ==
                ExpectedMorphology(erosion, inputBefore, outputBefore, inPlace, width, height, maskSize, maybeRegion));
      }
      break;
    }
    case Operation::eCount:
      break;
  }
  if (refused) Require(outputBuffer.Snapshot() == outputBefore);
  // Only the output may change.
  if (!inPlace) Require(input.buffer.Snapshot() == inputBefore);
  PrintedSinceLastCall();
  return 0;
}
