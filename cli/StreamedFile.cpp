#include "kivo/cli/StreamedFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "kivo/cli/FileMemory.h"
#include "kivo/cli/ImageHeader.h"
#include "kivo/cli/ReadAhead.h"
#include "kivo/processing/BinarizeStream.h"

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

bool CanStream(const BinarizeSettings &settings, std::int64_t height) {
  return settings.despeckleArea < 2 || height <= 0 || settings.despeckleArea < height;
}

namespace {

// The level of an automatic method, from a first reading that keeps the
// grey image when it fits the file's memory, after which the rows come from
// it; otherwise the file is read again. Empty, or the reason.
std::string ChooseLevel(const std::string &input, const BinarizeOptions &options, const ReadOptions &reading,
                        std::unique_ptr<CRowSource> &source, BinarizeRowStream &stream,
                        std::unique_ptr<CRasterImage> &grey, int &level) {
  const GlobalLevelMethod method = options.settings.otsu ? GlobalLevelMethod::eOtsu : *options.settings.automatic;
  const std::int64_t pixels = std::int64_t{stream.width} * stream.height;
  if (method != GlobalLevelMethod::eOtsu && pixels >= (std::int64_t{1} << 31))
    return "the automatic levels other than Otsu's count fewer than 2^31 pixels; this picture has " +
           std::to_string(pixels);
  if (pixels <= reading.memoryBudget && pixels < (std::int64_t{1} << 31) - 1) {
    try {
      grey = std::make_unique<CRasterImage>(stream.width, stream.height, eGray8);
    } catch (const std::bad_alloc &) {
      grey.reset();  // read twice instead
    }
  }
  level = ImageProcessor::StreamAutomaticLevel(stream, !options.settings.weightedGrey, method, grey.get());
  if (level < 0 && !source->Failure().empty()) return source->Failure();
  if (level < 0) return "the minimum method finds no two peaks in its histogram";
  if (grey != nullptr) {
    ReadFrom(*grey, stream);
    return {};
  }
  std::string failure;
  source = OpenInput(input, reading, options.jobs, failure);
  if (source == nullptr) return failure;
  stream = RowsOf(*source);
  return {};
}

}  // namespace

std::string BinarizeStreamed(const std::string &input, const std::string &output, const BinarizeOptions &options,
                             int page, WriteOptions writing, int &threshold) {
  // The reader and a kept grey image may hold what the rows leave of the
  // file's memory (all of it when the header says no size: a TIFF).
  ReadOptions reading = options.reading;
  reading.page = page;
  ImageSize size;
  const std::uint64_t picture =
      ReadImageSize(input, size) ? PictureMemory(size.width, size.height, options) : options.fileMemory;
  reading.memoryBudget = static_cast<std::int64_t>(std::max<std::uint64_t>(picture, 1));
  std::string failure;
  std::unique_ptr<CRowSource> source = OpenInput(input, reading, options.jobs, failure);
  if (source == nullptr) return failure;
  BinarizeRowStream stream = RowsOf(*source);
  ImageProcessor::BinarizeStreamSettings settings;
  settings.pipeline.approximateGray = !options.settings.weightedGrey;
  settings.pipeline.level = options.settings.threshold;
  settings.pipeline.maskSize = options.settings.openSize;
  settings.closeSize = options.settings.closeSize;
  settings.invert = options.settings.invert;
  settings.local = options.settings.local;
  settings.despeckleArea = options.settings.despeckleArea;
  const std::uint64_t specks = ImageProcessor::DespeckleMemory(stream.width, stream.height, settings.despeckleArea);
  if (specks > options.fileMemory)
    return "the despeckling holds " + std::to_string(std::min(settings.despeckleArea, stream.height)) +
           " rows of the picture (" + std::to_string(specks >> 20) + " MiB), more than the file's " +
           std::to_string(options.fileMemory >> 20) + " MiB of the memory budget (--memory sets it)";
  std::unique_ptr<CRasterImage> grey;
  if (options.settings.otsu || options.settings.automatic) {
    failure = ChooseLevel(input, options, reading, source, stream, grey, settings.pipeline.level);
    if (!failure.empty()) return failure;
  }
  // Wolf-Jolion's rule reads the file twice.
  stream.restart = [&] {
    source = OpenInput(input, reading, options.jobs, failure);
    if (source == nullptr) return false;
    stream.readRow = RowsOf(*source).readRow;
    return true;
  };
  threshold = settings.local ? 0 : settings.pipeline.level;
  writing.resolution = source->Layout().resolution;
  const SinkLayout layout{stream.width, stream.height, eGray8, true};
  const std::string cannotWrite = "cannot write " + output + ": ";
  std::unique_ptr<CRowSink> sink = OpenRowSink(output, layout, writing, failure);
  if (sink == nullptr) return cannotWrite + failure;
  stream.writeRow = [&sink](const std::uint8_t *row) { return sink->WriteRow(row); };
  if (!ImageProcessor::RunBinarizeStream(stream, settings)) {
    if (!sink->Failure().empty()) return cannotWrite + sink->Failure();
    return source != nullptr ? source->Failure() : failure;
  }
  return sink->Finish() ? std::string() : cannotWrite + sink->Failure();
}
