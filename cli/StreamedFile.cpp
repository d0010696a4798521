#include "kivo/cli/StreamedFile.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "kivo/cli/ReadAhead.h"
#include "kivo/processing/BinarizePipeline.h"

namespace {

using ImageProcessor::BinarizeRowStream;

BinarizeRowStream RowsOf(CRowSource &source) {
  BinarizeRowStream stream;
  stream.width = source.Layout().width;
  stream.height = source.Layout().height;
  stream.type = source.Layout().type;
  stream.readRow = [&source](std::uint8_t *row) { return source.ReadRow(row); };
  return stream;
}

// Rows from a grey image kept in memory.
void ReadFrom(const CRasterImage &grey, BinarizeRowStream &stream) {
  auto next = std::make_shared<int>(0);
  stream.type = eGray8;
  stream.readRow = [&grey, next](std::uint8_t *row) {
    const std::size_t width = static_cast<std::size_t>(grey.width);
    std::memcpy(row, grey.pixels + width * static_cast<std::size_t>((*next)++), width);
    return true;
  };
}

// With one file at a time a large picture's decoding gets a thread of its
// own (measured: 12% faster at 50000x50000; on files up to 4096x3072 the
// thread cost as much as it gained); with several jobs every core already
// has a file.
constexpr std::int64_t kReadAheadPixels = std::int64_t{1} << 24;

std::unique_ptr<CRowSource> OpenInput(const std::string &input, const ReadOptions &reading, int jobs,
                                      std::string &failure) {
  std::unique_ptr<CRowSource> source = OpenRowSource(input, reading, failure);
  if (source == nullptr || jobs > 1) return source;
  if (std::int64_t{source->Layout().width} * source->Layout().height < kReadAheadPixels) return source;
  return std::make_unique<CReadAhead>(std::move(source));
}

}  // namespace

bool CanStream(const BinarizeSettings &settings) {
  return settings.closeSize < 2 && settings.despeckleArea < 2 && !settings.automatic && !settings.local &&
         !settings.invert;
}

std::string BinarizeStreamed(const std::string &input, const std::string &output, const BinarizeOptions &options,
                             int page, WriteOptions writing, int &threshold) {
  ReadOptions reading = options.reading;
  reading.page = page;
  reading.memoryBudget = std::int64_t{options.memoryBudgetMegabytes} << 20;
  std::string failure;
  std::unique_ptr<CRowSource> source = OpenInput(input, reading, options.jobs, failure);
  if (source == nullptr) return failure;
  BinarizeRowStream stream = RowsOf(*source);
  ImageProcessor::BinarizePipelineSettings settings;
  settings.approximateGray = !options.settings.weightedGrey;
  settings.level = options.settings.threshold;
  settings.maskSize = options.settings.openSize;
  settings.threads = 1;
  std::unique_ptr<CRasterImage> grey;
  if (options.settings.otsu) {
    const std::int64_t pixels = std::int64_t{stream.width} * stream.height;
    if (pixels <= reading.memoryBudget && pixels < (std::int64_t{1} << 31) - 1) {
      try {
        grey = std::make_unique<CRasterImage>(stream.width, stream.height, eGray8);
      } catch (const std::bad_alloc &) {
        grey.reset();  // read twice instead
      }
    }
    settings.level = ImageProcessor::StreamOtsuLevel(stream, settings.approximateGray, grey.get());
    if (settings.level < 0) return source->Failure();
    if (grey != nullptr) {
      ReadFrom(*grey, stream);
    } else {  // the second reading
      source = OpenInput(input, reading, options.jobs, failure);
      if (source == nullptr) return failure;
      stream = RowsOf(*source);
    }
  }
  threshold = settings.level;
  writing.resolution = source->Layout().resolution;
  const SinkLayout layout{stream.width, stream.height, eGray8, true};
  const std::string cannotWrite = "cannot write " + output + ": ";
  std::unique_ptr<CRowSink> sink = OpenRowSink(output, layout, writing, failure);
  if (sink == nullptr) return cannotWrite + failure;
  stream.writeRow = [&sink](const std::uint8_t *row) { return sink->WriteRow(row); };
  if (!ImageProcessor::RunBinarizeStream(stream, settings))
    return sink->Failure().empty() ? source->Failure() : cannotWrite + sink->Failure();
  return sink->Finish() ? std::string() : cannotWrite + sink->Failure();
}
