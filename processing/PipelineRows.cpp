/*
 * Turns image rows into grey or binary bytes, and erodes, dilates or combines binary rows.
 * Conversion, thresholding and the 3x3 passes go to the active kernel set, asked for on each call,
 * while the passes of free radius are plain loops here. ErodedRow on several neighbouring rows
 * followed by AndOfRows over the results erodes with a rectangular window; DilatedRow and OrOfRows
 * do the same for dilation.
 */
#include "kivo/processing/detail/PipelineRows.h"

#include <cstddef>
#include <cstring>

#include "kivo/plugin/InstructionSet.h"

namespace kivo::detail {

namespace {

const KivoPlugin::KernelSet &Kernels() { return KivoPlugin::ActiveKernels(); }

}  // namespace

// For grey input the result points into the image itself and the grey buffer stays unwritten, so
// callers must read through the returned pointer.
const std::uint8_t *GreyRow(const CRasterImage &input, int y, bool approximateGray, std::uint8_t *grey) {
  const int n = input.width;
  const KivoPlugin::KernelSet &k = Kernels();
  const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
  if (input.type == eGray8) return input.pixels + rowStart;
  if (input.type == eRGB24Interleaved) {
    const auto convert = approximateGray ? k.quarterGreyFromInterleaved : k.weightedGreyFromInterleaved;
    convert(input.pixels + 3 * rowStart, grey, n);
    return grey;
  }
  // The three planes follow one another: at width 4 and height 3 a plane is 12 bytes, so row 1
  // starts at offsets 4, 16 and 28.
  const std::size_t plane = static_cast<std::size_t>(n) * static_cast<std::size_t>(input.height);
  const std::uint8_t *red = input.pixels + rowStart;
  const auto convert = approximateGray ? k.quarterGreyFromPlanar : k.weightedGreyFromPlanar;
  convert(red, red + plane, red + 2 * plane, grey, n);
  return grey;
}

void BinarizedRow(const CRasterImage &input, int y, bool approximateGray, int level, std::uint8_t *out) {
  const int n = input.width;
  // The kernels take the level as one byte, where 256 would wrap to 0. Both ends are settled here:
  // every grey reaches 0, none reaches 256.
  if (level == 0 || level == 256) {
    std::memset(out, level == 0 ? 255 : 0, static_cast<std::size_t>(n));
    return;
  }
  const KivoPlugin::KernelSet &k = Kernels();
  const auto threshold = static_cast<std::uint8_t>(level);
  const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
  if (input.type == eGray8) {
    k.threshold(input.pixels + rowStart, out, n, threshold);
  } else if (input.type == eRGB24Interleaved) {
    const auto convert =
        approximateGray ? k.quarterGreyThresholdFromInterleaved : k.weightedGreyThresholdFromInterleaved;
    convert(input.pixels + 3 * rowStart, out, n, threshold);
  } else {
    const std::size_t plane = static_cast<std::size_t>(n) * static_cast<std::size_t>(input.height);
    const std::uint8_t *red = input.pixels + rowStart;
    const auto convert = approximateGray ? k.quarterGreyThresholdFromPlanar : k.weightedGreyThresholdFromPlanar;
    convert(red, red + plane, red + 2 * plane, out, n, threshold);
  }
}

// Each pass runs over the whole row with one shift, so that the loops are
// flat and the compiler vectorises them.
void ErodedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out) {
  // No window fits in so short a row, and inner would come out zero or negative below.
  if (n < 2 * r + 1) {
    std::memset(out, 0, static_cast<std::size_t>(n));
    return;
  }
  const int inner = n - 2 * r;  // the pixels whose window lies inside the row
  std::memset(out, 0, static_cast<std::size_t>(r));
  std::memset(out + r + inner, 0, static_cast<std::size_t>(r));
  std::uint8_t *centre = out + r;
  std::memcpy(centre, in, static_cast<std::size_t>(inner));
  // centre[x] is pixel x + r, so shifts 0 to 2r cover its window: with n = 7 and r = 2, out[2]
  // gathers in[0] to in[4]. Each pass reads in again, so out must not overlap it.
  for (int k = 1; k <= 2 * r; ++k)
    for (int x = 0; x < inner; ++x) centre[x] &= in[x + k];
}

void DilatedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out) {
  std::memcpy(out, in, static_cast<std::size_t>(n));
  // A shift of n or more reaches no pixel: with n = 3 and r = 5 only shifts 1 and 2 run.
  for (int k = 1; k <= r && k < n; ++k) {
    for (int x = 0; x < n - k; ++x) out[x] |= in[x + k];
    for (int x = k; x < n; ++x) out[x] |= in[x - k];
  }
}

// The first row seeds the result, so count must be at least 1, and out must not be one of the
// later rows.
void AndOfRows(const std::uint8_t *const *rows, int count, int n, std::uint8_t *out) {
  std::memcpy(out, rows[0], static_cast<std::size_t>(n));
  for (int i = 1; i < count; ++i) {
    const std::uint8_t *row = rows[i];
    for (int x = 0; x < n; ++x) out[x] &= row[x];
  }
}

void OrOfRows(const std::uint8_t *const *rows, int count, int n, std::uint8_t *out) {
  std::memcpy(out, rows[0], static_cast<std::size_t>(n));
  for (int i = 1; i < count; ++i) {
    const std::uint8_t *row = rows[i];
    for (int x = 0; x < n; ++x) out[x] |= row[x];
  }
}

void Eroded3x3Row(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int n,
                  std::uint8_t *out, std::uint8_t *scratch) {
  Kernels().erodeRow(above, row, below, out, n, scratch);
}

void Dilated3x3Row(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int n,
                   std::uint8_t *out, std::uint8_t *scratch) {
  Kernels().dilateRow(above, row, below, out, n, scratch);
}

}  // namespace kivo::detail
