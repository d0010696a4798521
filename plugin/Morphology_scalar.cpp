#include "plugin/Kernels.h"

namespace KivoPlugin::Scalar {

void ErodeColumns(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below,
                  std::uint8_t *out, int first, int last) {
  for (int x = first; x <= last; ++x) {
    bool allSet = true;
    for (int c = x - 1; c <= x + 1; ++c) allSet = allSet && above[c] != 0 && row[c] != 0 && below[c] != 0;
    out[x] = allSet ? 255 : 0;
  }
}

void DilateColumns(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below,
                   std::uint8_t *out, int width, int first, int last) {
  for (int x = first; x <= last; ++x) {
    // Columns 0 and width-1 lie outside the scan and are never sources.
    const int from = x - 1 < 1 ? 1 : x - 1;
    const int to = x + 1 > width - 2 ? width - 2 : x + 1;
    bool anySet = false;
    for (int c = from; c <= to; ++c) anySet = anySet || above[c] != 0 || row[c] != 0 || below[c] != 0;
    out[x] = anySet ? 255 : 0;
  }
}

void ErodeRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
              int width) {
  out[0] = 0;
  ErodeColumns(above, row, below, out, 1, width - 2);
  out[width - 1] = 0;
}

void DilateRow(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, std::uint8_t *out,
               int width) {
  DilateColumns(above, row, below, out, width, 0, width - 1);
}

}  // namespace KivoPlugin::Scalar
