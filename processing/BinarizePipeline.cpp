#include "kivo/processing/BinarizePipeline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kivo/processing/ImageChecks.h"
#include "kivo/processing/PipelineRows.h"

namespace {

// Output rows per band: with the rows of context around it, a band of a
// wide image keeps its working rows in the second-level cache.
constexpr std::int64_t kBandBytes = 128 * 1024;

struct Geometry {
  int width, height, r;
};

// The working rows of one band, reused from band to band.
struct BandRows {
  std::vector<std::uint8_t> eroded;   // rows thresholded and eroded across
  std::vector<std::uint8_t> opened;   // rows eroded and dilated across
  std::vector<std::uint8_t> scratch;  // one row
};

// Output rows [first, last): the erosion decides rows [first - r, last + r),
// which need the thresholded rows [first - 2r, last + 2r), all clipped to the
// image. Rows of the erosion closer than r to the top or bottom are 0, as is
// its frame of r columns: those pixels' masks leave the image.
void RunBand(const CRasterImage &input, CRasterImage &output, const ImageProcessor::BinarizePipelineSettings &settings,
             const Geometry &g, int first, int last, BandRows &rows) {
  const int n = g.width, r = g.r;
  const std::size_t rowBytes = static_cast<std::size_t>(n);
  const int inFirst = std::max(0, first - 2 * r), inLast = std::min(g.height, last + 2 * r);
  const int erodedFirst = std::max(0, first - r), erodedLast = std::min(g.height, last + r);
  rows.eroded.resize(static_cast<std::size_t>(inLast - inFirst) * rowBytes);
  rows.opened.resize(static_cast<std::size_t>(erodedLast - erodedFirst) * rowBytes);
  rows.scratch.resize(rowBytes);

  for (int y = inFirst; y < inLast; ++y) {
    BinarizedRow(input, y, settings.approximateGray, settings.level, rows.scratch.data());
    ErodedRow(rows.scratch.data(), n, r, rows.eroded.data() + (y - inFirst) * rowBytes);
  }
  for (int y = erodedFirst; y < erodedLast; ++y) {
    std::uint8_t *eroded = rows.scratch.data();
    if (y >= r && y < g.height - r)
      AndOfRows(rows.eroded.data() + (y - r - inFirst) * rowBytes, n, 2 * r + 1, n, eroded);
    else
      std::memset(eroded, 0, rowBytes);
    DilatedRow(eroded, n, r, rows.opened.data() + (y - erodedFirst) * rowBytes);
  }
  for (int y = first; y < last; ++y) {
    const int top = std::max(0, y - r), bottom = std::min(g.height - 1, y + r);
    OrOfRows(rows.opened.data() + (top - erodedFirst) * rowBytes, n, bottom - top + 1, n,
             output.pixels + static_cast<std::size_t>(y) * rowBytes);
  }
}

void ThresholdOnly(const CRasterImage &input, CRasterImage &output,
                   const ImageProcessor::BinarizePipelineSettings &settings) {
  for (int y = 0; y < input.height; ++y)
    BinarizedRow(input, y, settings.approximateGray, settings.level,
                 output.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(input.width));
}

}  // namespace

void ImageProcessor::RunBinarizePipeline(const CRasterImage &input, CRasterImage &output,
                                         const BinarizePipelineSettings &settings) {
  const char *operation = "ImageProcessor::RunBinarizePipeline";
  if (!GreyOutputFits(input, output, operation) || !ThresholdLevelAccepted(settings.level, operation)) return;
  if (input.width == 0 || input.height == 0) return;
  if (settings.maskSize < 2) return ThresholdOnly(input, output, settings);

  const Geometry g{input.width, input.height, (settings.maskSize - 1) / 2};
  const int bandHeight = static_cast<int>(std::clamp<std::int64_t>(kBandBytes / g.width, 8, 1024));
  BandRows rows;
  for (int first = 0; first < g.height; first += bandHeight)
    RunBand(input, output, settings, g, first, std::min(g.height, first + bandHeight), rows);
}
