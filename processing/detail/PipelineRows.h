#pragma once
// The row passes of the one-pass pipeline. Binary bytes are 0 or 255 so that
// the morphology is a plain AND or OR of bytes. The grey, threshold and 3x3
// passes run the plug-in's kernels of the best instruction set the processor
// has; the wider masks run plain loops that the compiler vectorises.

#include <cstdint>

#include "kivo/image/RasterImage.h"

namespace kivo::detail {

// Row y of input in grey: input's own row when it is grey, otherwise grey
// (width bytes) filled with the chosen formula.
const std::uint8_t *GreyRow(const CRasterImage &input, int y, bool approximateGray, std::uint8_t *grey);

// Row y of input converted to grey with the chosen formula and thresholded
// in one pass: 255 where the grey is >= level, else 0. level is 0..256.
void BinarizedRow(const CRasterImage &input, int y, bool approximateGray, int level, std::uint8_t *out);

// out[x] = AND of in[x - r .. x + r] for r <= x < n - r, 0 elsewhere.
void ErodedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out);
// out[x] = OR of in[x - r .. x + r], the window clipped to the row.
void DilatedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out);

// out = AND, or OR, of count rows of n bytes each.
void AndOfRows(const std::uint8_t *const *rows, int count, int n, std::uint8_t *out);
void OrOfRows(const std::uint8_t *const *rows, int count, int n, std::uint8_t *out);

// The 3x3 erosion and dilation of one row from the rows above and below it,
// n >= 3, with the first and last column 0 (erosion) or never a source
// (dilation). scratch holds n + 2 bytes.
void Eroded3x3Row(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int n,
                  std::uint8_t *out, std::uint8_t *scratch);
void Dilated3x3Row(const std::uint8_t *above, const std::uint8_t *row, const std::uint8_t *below, int n,
                   std::uint8_t *out, std::uint8_t *scratch);

}  // namespace kivo::detail
