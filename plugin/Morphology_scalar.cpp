/*
 * Decides 3x3 erosion and dilation a row at a time, writing 0 or 255. ErodeRow and DilateRow test
 * the whole block for each pixel; the other functions split that work, first folding three rows
 * into one byte per column, then combining each column with its two neighbours. The SSE2 and AVX2
 * kernels finish their rows with these split passes.
 */
#include "kivo/plugin/Kernels.h"

namespace KivoPlugin::Scalar {

// The rows as the toolkit's scan decides them, stated directly: erosion by
// the nine bytes of the block, dilation by the source columns 1..width-2.
void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width, std::uint8_t *) {
  out[0] = 0;
  for (int x = 1; x <= width - 2; ++x) {
    bool allSet = true;
    for (int c = x - 1; c <= x + 1; ++c) allSet = allSet && above[c] != 0 && row[c] != 0 && below[c] != 0;
    out[x] = allSet ? 255 : 0;
  }
  out[width - 1] = 0;
}

void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width, std::uint8_t *) {
  for (int x = 0; x < width; ++x) {
    // The clamps keep columns 0 and width-1 from being sources: at width 5, x = 0 reads only
    // column 1 and x = 4 only column 3.
    const int from = x - 1 < 1 ? 1 : x - 1;
    const int to = x + 1 > width - 2 ? width - 2 : x + 1;
    bool anySet = false;
    for (int c = from; c <= to; ++c) anySet = anySet || above[c] != 0 || row[c] != 0 || below[c] != 0;
    out[x] = anySet ? 255 : 0;
  }
}

void ColumnMinimum(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *columns,
                   int from, int to) {
  for (int x = from; x < to; ++x) {
    // The minimum is nonzero only if all three bytes are, which AllThreeSet relies on.
    const std::uint8_t upper = above[x] < row[x] ? above[x] : row[x];
    columns[x] = upper < below[x] ? upper : below[x];
  }
}

void ColumnUnion(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *columns,
                 int from, int to) {
  for (int x = from; x < to; ++x) columns[x] = above[x] | row[x] | below[x];
}

void AllThreeSet(const std::uint8_t *columns, std::uint8_t *out, int from, int to) {
  // Reads columns[from - 1] and columns[to], so both must be filled beforehand.
  for (int x = from; x < to; ++x) out[x] = columns[x - 1] != 0 && columns[x] != 0 && columns[x + 1] != 0 ? 255 : 0;
}

void AnyOfThreeSet(const std::uint8_t *columns, std::uint8_t *out, int from, int to) {
  for (int x = from; x < to; ++x) out[x] = (columns[x - 1] | columns[x] | columns[x + 1]) != 0 ? 255 : 0;
}

}  // namespace KivoPlugin::Scalar
