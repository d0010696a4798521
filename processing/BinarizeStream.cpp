// The one-pass pipeline on rows that come from a reader and go to a writer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/GreyHistogram.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/OtsuLevel.h"
#include "kivo/processing/detail/RowStages.h"

using namespace kivo::detail;

namespace {

using ImageProcessor::BinarizePipelineSettings;
using ImageProcessor::BinarizeRowStream;

bool IsStreamable(const BinarizeRowStream &stream, const char *operation) {
  if ((stream.type == eGray8 || stream.type == eRGB24Interleaved) && stream.width > 0 && stream.height > 0 &&
      stream.readRow)
    return true;
  std::printf("error: input image is not valid for %s\n", operation);
  return false;
}

// One input row at a time, read into a record of height 1 so that the
// image pipeline's row passes take it as they are.
class CStreamInput {
 public:
  explicit CStreamInput(const BinarizeRowStream &stream)
      : stream(stream),
        buffer(static_cast<std::size_t>(stream.width) * (stream.type == eGray8 ? 1 : 3)),
        row(stream.width, 1, static_cast<ImageType>(stream.type), true) {
    row.pixels = buffer.data();
  }
  ~CStreamInput() { row.pixels = nullptr; }
  CStreamInput(const CStreamInput &) = delete;
  CStreamInput &operator=(const CStreamInput &) = delete;

  // The next row, or null when the stream gives none.
  const CRasterImage *Next() { return stream.readRow(buffer.data()) ? &row : nullptr; }

 private:
  const BinarizeRowStream &stream;
  std::vector<std::uint8_t> buffer;
  CRasterImage row;
};

class CStreamEnds {
 public:
  CStreamEnds(const BinarizeRowStream &stream, const BinarizePipelineSettings &settings)
      : input(stream), stream(stream), settings(settings), out(static_cast<std::size_t>(stream.width)) {}
  bool Binarize(int, std::uint8_t *row) {
    const CRasterImage *next = input.Next();
    if (next == nullptr) return false;
    BinarizedRow(*next, 0, settings.approximateGray, settings.level, row);
    return true;
  }
  std::uint8_t *OutputRow(int) { return out.data(); }
  bool Emit(int, const std::uint8_t *row) { return stream.writeRow(row); }

 private:
  CStreamInput input;
  const BinarizeRowStream &stream;
  const BinarizePipelineSettings &settings;
  std::vector<std::uint8_t> out;
};

}  // namespace

bool ImageProcessor::RunBinarizeStream(const BinarizeRowStream &stream, const BinarizePipelineSettings &settings) {
  const char *operation = "ImageProcessor::RunBinarizeStream";
  if (!IsStreamable(stream, operation) || !ThresholdLevelAccepted(settings.level, operation)) return false;
  CStreamEnds ends(stream, settings);
  if (settings.maskSize < 2) return RunThresholdRows(stream.height, ends);
  return CRowStages<CStreamEnds>(stream.width, stream.height, settings.maskSize, ends).Run(0, stream.height);
}

int ImageProcessor::StreamOtsuLevel(const BinarizeRowStream &stream, bool approximateGray, CRasterImage *grey) {
  if (!IsStreamable(stream, "ImageProcessor::StreamOtsuLevel")) return -1;
  const std::size_t width = static_cast<std::size_t>(stream.width);
  if (grey != nullptr && (grey->width != stream.width || grey->height != stream.height || grey->type != eGray8 ||
                          grey->pixels == nullptr)) {
    std::printf("error: input and output image do not match for ImageProcessor::StreamOtsuLevel\n");
    return -1;
  }
  CStreamInput input(stream);
  std::vector<std::uint8_t> scratch(width);
  std::uint64_t histogram[256] = {};
  std::uint32_t rowCounts[256];
  for (int y = 0; y < stream.height; ++y) {
    const CRasterImage *row = input.Next();
    if (row == nullptr) return -1;
    const std::uint8_t *values = GreyRow(*row, 0, approximateGray, scratch.data());
    if (grey != nullptr) {
      std::uint8_t *kept = grey->pixels + static_cast<std::size_t>(y) * width;
      std::copy_n(values, width, kept);
    }
    CountGreyValues(values, width, rowCounts);
    for (int v = 0; v < 256; ++v) histogram[v] += rowCounts[v];
  }
  return OtsuLevelOfHistogram(histogram);
}
