// The one-pass pipeline on rows that come from a reader and go to a writer.

#include "kivo/processing/BinarizeStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "kivo/processing/GreyHistogram.h"
#include "kivo/processing/detail/ClosingRows.h"
#include "kivo/processing/detail/ImageChecks.h"
#include "kivo/processing/detail/LocalRows.h"
#include "kivo/processing/detail/OtsuLevel.h"
#include "kivo/processing/detail/RowStages.h"
#include "kivo/processing/detail/SmallInkRows.h"
#include "kivo/processing/detail/StreamRows.h"

using namespace kivo::detail;

namespace {

using ImageProcessor::BinarizePipelineSettings;
using ImageProcessor::BinarizeRowStream;
using ImageProcessor::BinarizeStreamSettings;

// The thresholded rows, one after another: a level on each input row, or a
// local method on a window of grey rows.
class CThresholdedRows {
 public:
  // wolf must already hold the values of the first reading when the method is Wolf's. settings is
  // kept by reference and has to outlive this object.
  CThresholdedRows(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings,
                   const CWolfImageValues &wolf)
      : input(stream), settings(settings.pipeline) {
    if (!settings.local) return;
    grey = std::make_unique<CStreamGreyRows>(input, settings.pipeline.approximateGray, settings.local->window / 2);
    local = MakeLocalRows(*grey, *settings.local, wolf);
  }

  bool Next(std::uint8_t *out) {
    // Failure is asked for after Decide, since deciding a row is what draws grey rows from the
    // input. When the answer is false, out holds no usable row.
    if (local != nullptr) {
      local->Decide(next++, out);
      return !grey->Failed();
    }
    const CRasterImage *row = input.Next();
    if (row == nullptr) return false;
    BinarizedRow(*row, 0, settings.approximateGray, settings.level, out);
    return true;
  }

 private:
  CStreamInput input;
  const BinarizePipelineSettings &settings;
  // The order of these members matters: grey is built on input and local on grey, so destruction
  // in reverse order never leaves one of them without its source.
  std::unique_ptr<CStreamGreyRows> grey;
  std::unique_ptr<CLocalRows> local;
  int next = 0;
};

// The opening's rows on to the closing, the inversion and the writer.
class CResultRows {
 public:
  // Builds only the stages the settings ask for; a size or area below 2 leaves its stage out. The
  // callbacks capture this, so the object must stay where it was constructed.
  CResultRows(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings)
      : stream(stream), invert(settings.invert), inverted(static_cast<std::size_t>(stream.width)) {
    if (settings.despeckleArea >= 2)
      specks = std::make_unique<CSmallInkRows>(stream.width, stream.height, settings.despeckleArea,
                                               [this](const std::uint8_t *row) { return Write(row); });
    if (settings.closeSize >= 2)
      closing = std::make_unique<CClosingRows>(stream.width, stream.height, settings.closeSize,
                                               [this](const std::uint8_t *row) { return Despeckled(row); });
  }
  bool Take(const std::uint8_t *row) { return closing != nullptr ? closing->Take(row) : Despeckled(row); }
  // The closing finishes first, because the rows it still holds pass through the despeckling,
  // which can only then be finished. If the closing fails, the despeckling is not finished.
  bool Finish() { return (closing == nullptr || closing->Finish()) && (specks == nullptr || specks->Finish()); }

 private:
  bool Despeckled(const std::uint8_t *row) { return specks != nullptr ? specks->Take(row) : Write(row); }
  bool Write(const std::uint8_t *row) {
    if (!invert) return stream.writeRow(row);
    // Inverts into a buffer of its own, as the row belongs to the stage before: 0 becomes 255 and
    // 255 becomes 0.
    for (std::size_t x = 0; x < inverted.size(); ++x) inverted[x] = static_cast<std::uint8_t>(~row[x]);
    return stream.writeRow(inverted.data());
  }

  const BinarizeRowStream &stream;
  const bool invert;
  std::vector<std::uint8_t> inverted;
  std::unique_ptr<CClosingRows> closing;
  std::unique_ptr<CSmallInkRows> specks;
};

// Joins the row source and the result chain to the row stages. The row numbers are ignored, so the
// stages have to ask for rows and emit them in order from the top, each once.
class CStreamEnds {
 public:
  CStreamEnds(CThresholdedRows &thresholded, CResultRows &results, int width)
      : thresholded(thresholded), results(results), out(static_cast<std::size_t>(width)) {}
  bool Binarize(int, std::uint8_t *row) { return thresholded.Next(row); }
  // The same buffer for every row: whatever Take needs later it must copy before the next row is
  // written.
  std::uint8_t *OutputRow(int) { return out.data(); }
  bool Emit(int, const std::uint8_t *row) { return results.Take(row); }

 private:
  CThresholdedRows &thresholded;
  CResultRows &results;
  std::vector<std::uint8_t> out;
};

// Wolf-Jolion's image-wide values from a first reading of the rows, which
// then start again.
bool FirstReading(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings, CWolfImageValues &wolf) {
  // Other methods need no values of the whole image, so the stream is left unread and wolf as it
  // was.
  if (!settings.local || settings.local->method != LocalMethod::eWolf) return true;
  if (!stream.restart) {
    std::printf("error: input image is not valid for ImageProcessor::RunBinarizeStream\n");
    return false;
  }
  CStreamInput input(stream);
  CStreamGreyRows grey(input, settings.pipeline.approximateGray, settings.local->window / 2);
  wolf = WolfImageValues(grey, settings.local->window / 2);
  // The restart is tried only after a complete reading. The input used here is then dropped, and
  // CThresholdedRows opens a new one on the restarted rows.
  return !grey.Failed() && stream.restart();
}

bool RunPipeline(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings) {
  CWolfImageValues wolf;
  if (!FirstReading(stream, settings, wolf)) return false;
  CThresholdedRows thresholded(stream, settings, wolf);
  CResultRows results(stream, settings);
  CStreamEnds ends(thresholded, results, stream.width);
  const int mask = settings.pipeline.maskSize;
  // A mask below 2 means no opening, so thresholded rows go directly to the results.
  const bool done = mask < 2 ? RunThresholdRows(stream.height, ends)
                             : CRowStages<CStreamEnds>(stream.width, stream.height, mask, ends).Run(0, stream.height);
  // After an early stop the rows still held by the closing or the despeckling are not written.
  return done && results.Finish();
}

}  // namespace

bool ImageProcessor::RunBinarizeStream(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings) {
  const char *operation = "ImageProcessor::RunBinarizeStream";
  if (!IsStreamable(stream, operation)) return false;
  // With a local method the global level is neither used nor checked.
  if (settings.local ? !ParametersValid(LocalParametersAccepted(*settings.local), operation)
                     : !ThresholdLevelAccepted(settings.pipeline.level, operation))
    return false;
  return RunPipeline(stream, settings);
}

bool ImageProcessor::RunBinarizeStream(const BinarizeRowStream &stream, const BinarizePipelineSettings &settings) {
  BinarizeStreamSettings all;
  // Settings outside the pipeline keep their defaults.
  all.pipeline = settings;
  return RunBinarizeStream(stream, all);
}

std::uint64_t ImageProcessor::DespeckleMemory(int width, int height, int minimumArea) {
  // The same bound of 2 at which CResultRows leaves the despeckling out.
  return minimumArea >= 2 ? CSmallInkRows::MemoryFor(width, height, minimumArea) : 0;
}

// Reads the stream once, adding each row's counts to 64-bit sums, and chooses the level at the
// end. When a row cannot be read the result is -1, and grey, if given, holds only the rows before
// it.
int ImageProcessor::StreamAutomaticLevel(const BinarizeRowStream &stream, bool approximateGray,
                                         GlobalLevelMethod method, CRasterImage *grey) {
  const char *operation = "ImageProcessor::StreamAutomaticLevel";
  if (!IsStreamable(stream, operation)) return -1;
  const std::size_t width = static_cast<std::size_t>(stream.width);
  if (grey != nullptr && (grey->width != stream.width || grey->height != stream.height || grey->type != eGray8 ||
                          grey->pixels == nullptr)) {
    std::printf("error: input and output image do not match for %s\n", operation);
    return -1;
  }
  const std::int64_t pixels = std::int64_t{stream.width} * stream.height;
  // The other methods take 32-bit counts of fewer than 2^31 pixels. 65536 x 32768 is exactly 2^31
  // and is refused; one row less is accepted. Otsu's works on the 64-bit sums and has no such
  // limit here.
  if (method != GlobalLevelMethod::eOtsu && pixels >= (std::int64_t{1} << 31)) {
    std::printf("error: input image is too large for %s\n", operation);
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
    if (grey != nullptr) std::copy_n(values, width, grey->pixels + static_cast<std::size_t>(y) * width);
    CountGreyValues(values, width, rowCounts);
    for (int v = 0; v < 256; ++v) histogram[v] += rowCounts[v];
  }
  if (method == GlobalLevelMethod::eOtsu) return OtsuLevelOfHistogram(histogram);
  GreyHistogram counts;
  // Loses nothing: the check above keeps the sum of all counts below 2^31.
  for (int v = 0; v < 256; ++v) counts[v] = static_cast<std::uint32_t>(histogram[v]);
  return LevelOfHistogram(counts, method);
}

int ImageProcessor::StreamOtsuLevel(const BinarizeRowStream &stream, bool approximateGray, CRasterImage *grey) {
  return StreamAutomaticLevel(stream, approximateGray, GlobalLevelMethod::eOtsu, grey);
}
