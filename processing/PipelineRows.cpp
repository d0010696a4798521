#include "kivo/processing/PipelineRows.h"

#include <cstddef>
#include <cstring>

#include "kivo/processing/GreyFormulas.h"

namespace {

// 255 where grey >= level, for a level of 1..255: a comparison of bytes, which
// vectorises sixteen or more pixels at a time.
inline std::uint8_t Binary(std::uint8_t grey, std::uint8_t level) { return grey >= level ? 255 : 0; }

template <std::uint8_t (*Grey)(int, int, int)>
void InterleavedRow(const std::uint8_t *in, int n, std::uint8_t level, std::uint8_t *out) {
  for (int x = 0; x < n; ++x) out[x] = Binary(Grey(in[3 * x], in[3 * x + 1], in[3 * x + 2]), level);
}

template <std::uint8_t (*Grey)(int, int, int)>
void PlanarRow(const std::uint8_t *red, const std::uint8_t *green, const std::uint8_t *blue, int n, std::uint8_t level,
               std::uint8_t *out) {
  for (int x = 0; x < n; ++x) out[x] = Binary(Grey(red[x], green[x], blue[x]), level);
}

}  // namespace

void BinarizedRow(const CRasterImage &input, int y, bool approximateGray, int levelOrEnd, std::uint8_t *out) {
  const int n = input.width;
  if (levelOrEnd == 0 || levelOrEnd == 256) {
    std::memset(out, levelOrEnd == 0 ? 255 : 0, static_cast<std::size_t>(n));
    return;
  }
  const auto level = static_cast<std::uint8_t>(levelOrEnd);
  const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(n);
  if (input.type == eGray8) {
    const std::uint8_t *in = input.pixels + rowStart;
    for (int x = 0; x < n; ++x) out[x] = Binary(in[x], level);
  } else if (input.type == eRGB24Interleaved) {
    const std::uint8_t *in = input.pixels + 3 * rowStart;
    if (approximateGray)
      InterleavedRow<QuarterWeightGreyOf>(in, n, level, out);
    else
      InterleavedRow<WeightedGreyOf>(in, n, level, out);
  } else {
    const std::size_t plane = static_cast<std::size_t>(n) * static_cast<std::size_t>(input.height);
    const std::uint8_t *red = input.pixels + rowStart;
    if (approximateGray)
      PlanarRow<QuarterWeightGreyOf>(red, red + plane, red + 2 * plane, n, level, out);
    else
      PlanarRow<WeightedGreyOf>(red, red + plane, red + 2 * plane, n, level, out);
  }
}

// Each pass runs over the whole row with one shift, so that the loops are
// flat and the compiler vectorises them.
void ErodedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out) {
  if (n < 2 * r + 1) {
    std::memset(out, 0, static_cast<std::size_t>(n));
    return;
  }
  const int inner = n - 2 * r;  // the pixels whose window lies inside the row
  std::memset(out, 0, static_cast<std::size_t>(r));
  std::memset(out + r + inner, 0, static_cast<std::size_t>(r));
  std::uint8_t *centre = out + r;
  std::memcpy(centre, in, static_cast<std::size_t>(inner));
  for (int k = 1; k <= 2 * r; ++k)
    for (int x = 0; x < inner; ++x) centre[x] &= in[x + k];
}

void DilatedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out) {
  std::memcpy(out, in, static_cast<std::size_t>(n));
  for (int k = 1; k <= r && k < n; ++k) {
    for (int x = 0; x < n - k; ++x) out[x] |= in[x + k];
    for (int x = k; x < n; ++x) out[x] |= in[x - k];
  }
}

void AndOfRows(const std::uint8_t *first, std::int64_t stride, int count, int n, std::uint8_t *out) {
  std::memcpy(out, first, static_cast<std::size_t>(n));
  for (int i = 1; i < count; ++i) {
    const std::uint8_t *row = first + i * stride;
    for (int x = 0; x < n; ++x) out[x] &= row[x];
  }
}

void OrOfRows(const std::uint8_t *first, std::int64_t stride, int count, int n, std::uint8_t *out) {
  std::memcpy(out, first, static_cast<std::size_t>(n));
  for (int i = 1; i < count; ++i) {
    const std::uint8_t *row = first + i * stride;
    for (int x = 0; x < n; ++x) out[x] |= row[x];
  }
}
