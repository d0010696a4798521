#pragma once
/// \file
/// The demo's pipeline (grey conversion, threshold, opening) in one pass over
/// the image: rows are converted, thresholded, eroded and dilated in bands
/// that stay in the cache, and only the final binary rows are written. The
/// result is byte for byte that of ConvertImage, ThresholdBinarize, Erode and
/// Dilate called one after the other on the whole image, without a region.

#include "kivo/image/RasterImage.h"

namespace ImageProcessor {

/// What the one-pass pipeline computes.
struct BinarizePipelineSettings {
  /// Grey formula, as ConvertImage's approximateGray.
  bool approximateGray = false;
  /// A pixel is set where its grey is >= level; 0 sets every pixel and 256
  /// none.
  int level = 39;
  /// The opening's square mask, as Erode's and Dilate's maskSize; below 2 the
  /// thresholded image is the result (no opening, and no message).
  int maskSize = 3;
  /// Threads that share the image's bands: 0 picks by the image's size and
  /// the machine's processors; 1 runs the whole pass on the calling thread.
  int threads = 0;
};

/// Runs the pipeline from input (grey, interleaved or planar colour) into
/// output, a grey image of the same size that may not share input's pixels.
/// Prints the operations' mismatch line and leaves output untouched when the
/// images do not fit, or when level lies outside 0..256.
void RunBinarizePipeline(const CRasterImage &input, CRasterImage &output, const BinarizePipelineSettings &settings);

}  // namespace ImageProcessor
