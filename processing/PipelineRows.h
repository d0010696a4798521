#pragma once
// The row passes of the one-pass pipeline. Binary bytes are 0 or 255 so that
// the morphology is a plain AND or OR of bytes.

#include <cstdint>

#include "kivo/image/RasterImage.h"

// Row y of input converted to grey with the chosen formula and thresholded:
// 255 where the grey is >= level, else 0. level is 0..256.
void BinarizedRow(const CRasterImage &input, int y, bool approximateGray, int level, std::uint8_t *out);

// out[x] = AND of in[x - r .. x + r] for r <= x < n - r, 0 elsewhere.
void ErodedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out);
// out[x] = OR of in[x - r .. x + r], the window clipped to the row.
void DilatedRow(const std::uint8_t *in, int n, int r, std::uint8_t *out);

// out = AND, or OR, of count rows of n bytes each, rows a stride apart.
void AndOfRows(const std::uint8_t *first, std::int64_t stride, int count, int n, std::uint8_t *out);
void OrOfRows(const std::uint8_t *first, std::int64_t stride, int count, int n, std::uint8_t *out);
