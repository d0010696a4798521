#pragma once
/// \file
/// The demo's pipeline (grey conversion, threshold, opening) in one pass over
/// the image: rows are converted, thresholded, eroded and dilated in bands
/// that stay in the cache, and only the final binary rows are written. The
/// result is byte for byte that of ConvertImage, ThresholdBinarize, Erode and
/// Dilate called one after the other on the whole image, without a region.

#include <cstdint>
#include <functional>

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

/// The rows of a picture that is never whole in memory: where the streamed
/// pipeline takes its input and leaves its result.
struct BinarizeRowStream {
  int width = 0;   ///< pixels per row
  int height = 0;  ///< rows
  /// eGray8 rows of width bytes or eRGB24Interleaved rows of 3 * width.
  ImageType type = eGray8;
  /// Fills row with the next input row, top first; false stops the pass.
  std::function<bool(std::uint8_t *row)> readRow;
  /// Takes the next result row (width bytes of 0 or 255), top first; false
  /// stops the pass.
  std::function<bool(const std::uint8_t *row)> writeRow;
  /// Starts the rows again from the top, for a pass that reads them twice
  /// (BinarizeStream.h); false when they cannot be read again. May be empty.
  std::function<bool()> restart;
};

/// The same pipeline from rows to rows on the calling thread, byte for byte
/// RunBinarizePipeline's result: every input row is read once and every
/// result row written once, in order, and no more than 4 * maskSize + 8 rows
/// of the width are held whatever the height. settings.threads is not used.
/// False when a row function returned false; also, with the operations'
/// line printed, for another row type, a size of 0 or below, or a level
/// outside 0..256.
bool RunBinarizeStream(const BinarizeRowStream &stream, const BinarizePipelineSettings &settings);

/// Otsu's level (OtsuThreshold's) of the grey of the stream's rows, read to
/// the end; writeRow is not used. grey, when given, receives the grey image
/// as well, so that the rows need not be read again. -1 when a row cannot
/// be read or the stream is not one RunBinarizeStream takes.
int StreamOtsuLevel(const BinarizeRowStream &stream, bool approximateGray, CRasterImage *grey = nullptr);

}  // namespace ImageProcessor
