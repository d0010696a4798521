// The plug-in's four entries against the toolkit's own code, with each
// instruction set forced in turn. Both images lie in one buffer of exactly
// the bytes they need, apart, over the same bytes, or overlapping at an
// offset. A call the entry takes must leave exactly the bytes that the
// toolkit leaves (which must print nothing for it); a declined call must
// change nothing.

#include <algorithm>
#include <climits>

#include "FuzzImages.h"
#include "kivo/plugin/InstructionSet.h"
#include "kivo/plugin/PluginEntries.h"
#include "kivo/processing/ImageProcessor.h"

using namespace kivofuzz;

namespace {

enum class Entry { eConvert, eThreshold, eErode, eDilate, eCount };

// Where an image lies in the buffer and what its record says.
struct RecordLayout {
  int width, height;
  ImageType type;
  int bytesPerPixel;
  std::size_t offset;
  bool hasPixels;

  std::size_t Bytes() const { return static_cast<std::size_t>(BytesPerPixelOf(type)) * width * height; }
  void Fill(CRasterImage &record, std::uint8_t *buffer) const {
    record.width = width;
    record.height = height;
    record.type = type;
    record.bytesPerPixel = bytesPerPixel;
    record.pixels = hasPixels ? buffer + offset : nullptr;
    record.ownsPixels = false;
  }
};

RecordLayout ConsumeLayout(FuzzedDataProvider &data, int width, int height, ImageType type) {
  RecordLayout layout{width, height, type, BytesPerPixelOf(type), 0, true};
  // Now and then a record whose fields disagree: the entry must decline it.
  switch (data.ConsumeIntegralInRange(0, 15)) {
    case 0:
      layout.bytesPerPixel = data.ConsumeIntegralInRange(0, 4);
      break;
    case 1:
      layout.hasPixels = false;
      break;
    default:
      break;
  }
  return layout;
}

struct Call {
  Entry entry;
  RecordLayout input, output;
  bool sameRecord;
  std::size_t bufferBytes;
  int flag;  // approximateGray or threshold
  bool hasRegion;
  RegionOfInterest region;
};

Call ConsumeCall(FuzzedDataProvider &data) {
  Call call{};
  call.entry = static_cast<Entry>(data.ConsumeIntegralInRange(0, static_cast<int>(Entry::eCount) - 1));
  const int width = ConsumeWidth(data), height = ConsumeSide(data);
  const bool grey = call.entry != Entry::eConvert;
  const ImageType inputType = grey && data.ConsumeProbability<float>() < 0.9f ? eGray8 : ConsumeType(data);
  const ImageType outputType =
      call.entry == Entry::eConvert || data.ConsumeProbability<float>() < 0.1f ? ConsumeType(data) : inputType;
  const bool sameSize = data.ConsumeProbability<float>() < 0.9f;
  call.input = ConsumeLayout(data, width, height, inputType);
  call.output =
      ConsumeLayout(data, sameSize ? width : ConsumeWidth(data), sameSize ? height : ConsumeSide(data), outputType);
  // Mostly at the buffer's start; now and then a few bytes in, so that the
  // rows meet the vector kernels at every alignment.
  if (data.ConsumeIntegralInRange(0, 3) == 0) call.input.offset = data.ConsumeIntegralInRange<std::size_t>(1, 31);
  const std::size_t inputEnd = call.input.offset + call.input.Bytes();
  switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0:  // apart
      call.output.offset = inputEnd;
      break;
    case 1:  // the input's own record
      call.sameRecord = true;
      call.output = call.input;
      break;
    case 2:  // another record over the same bytes
      call.output.offset = call.input.offset;
      break;
    default:  // overlapping, starting inside the input
      call.output.offset = data.ConsumeIntegralInRange<std::size_t>(call.input.offset, inputEnd);
      break;
  }
  call.bufferBytes = std::max(call.input.offset + call.input.Bytes(), call.output.offset + call.output.Bytes());
  static constexpr int kFlags[] = {0, 1, 255, 256, 257, -1, INT_MIN, INT_MAX};
  call.flag = data.ConsumeBool() ? data.ConsumeIntegralInRange(0, 255)
                                 : kFlags[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kFlags) - 1)];
  call.hasRegion = call.entry != Entry::eThreshold && data.ConsumeBool();
  call.region = ConsumeRegion(data, width, height);
  return call;
}

// The call made on its own copy of the buffer, by the plug-in or the toolkit.
struct Run {
  Run(const Call &call, const std::vector<std::uint8_t> &bytes) : buffer(call.bufferBytes) {
    buffer.Restore(bytes);
    call.input.Fill(input, buffer.Data());
    call.output.Fill(output, buffer.Data());
  }
  CRasterImage &Output(const Call &call) { return call.sameRecord ? input : output; }

  ExactBuffer buffer;
  CRasterImage input, output;
};

int CallEntry(const Call &call, Run &run) {
  const RegionOfInterest *region = call.hasRegion ? &call.region : nullptr;
  switch (call.entry) {
    case Entry::eConvert:
      return Optimized_ConvertImage(&run.input, &run.Output(call), call.flag, region);
    case Entry::eThreshold:
      return Optimized_ThresholdBinarize(&run.input, &run.Output(call), call.flag);
    case Entry::eErode:
      return Optimized_Erode3x3(&run.input, &run.Output(call), region);
    case Entry::eDilate:
      return Optimized_Dilate3x3(&run.input, &run.Output(call), region);
    case Entry::eCount:
      break;
  }
  return 0;
}

void CallToolkit(const Call &call, Run &run) {
  const RegionOfInterest *region = call.hasRegion ? &call.region : nullptr;
  switch (call.entry) {
    case Entry::eConvert:
      ImageProcessor::ConvertImage(run.input, run.Output(call), (call.flag & 0xFF) != 0, region);
      break;
    case Entry::eThreshold:
      ImageProcessor::ThresholdBinarize(run.input, run.Output(call), static_cast<unsigned char>(call.flag));
      break;
    case Entry::eErode:
      Erode3x3(run.input, run.Output(call), region);
      break;
    case Entry::eDilate:
      Dilate3x3(run.input, run.Output(call), region);
      break;
    case Entry::eCount:
      break;
  }
}

bool SameFields(const CRasterImage &a, const CRasterImage &b) {
  return a.width == b.width && a.height == b.height && a.type == b.type && a.bytesPerPixel == b.bytesPerPixel &&
         a.pixels == b.pixels && a.ownsPixels == b.ownsPixels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  PrepareToolkitUnderTest();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const Call call = ConsumeCall(data);
  const FuzzImage source(static_cast<int>(call.bufferBytes), 1, eGray8, data);
  const std::vector<std::uint8_t> original = source.buffer.Snapshot();

  for (const KivoPlugin::InstructionSet set : KivoPlugin::kAllInstructionSets) {
    if (!KivoPlugin::ForceInstructionSet(set)) continue;
    Run plugin(call, original);
    CRasterImage inputFields, outputFields;
    call.input.Fill(inputFields, plugin.buffer.Data());
    call.output.Fill(outputFields, plugin.buffer.Data());
    const int took = CallEntry(call, plugin);
    Require(SameFields(plugin.input, inputFields) &&
            SameFields(plugin.output, call.sameRecord ? plugin.output : outputFields));
    if (took == 0) {
      Require(plugin.buffer.Snapshot() == original);
      continue;
    }
    // Only thresholds of one byte reach the entry from the toolkit.
    Require(call.entry != Entry::eThreshold || (call.flag >= 0 && call.flag <= 255));
    Run toolkit(call, original);
    PrintedSinceLastCall();
    CallToolkit(call, toolkit);
    Require(!PrintedSinceLastCall());
    Require(plugin.buffer.Snapshot() == toolkit.buffer.Snapshot());
  }
  KivoPlugin::UseBestInstructionSet();
  return 0;
}
