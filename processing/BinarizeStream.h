#pragma once
/// \file
/// The streamed pipeline with every step the batch command offers: a level
/// or a local threshold, the opening, a closing and the inversion, from rows
/// to rows, byte for byte what the whole-image operations give.

#include <cstdint>
#include <optional>

#include "kivo/processing/AutomaticLevels.h"
#include "kivo/processing/BinarizePipeline.h"
#include "kivo/processing/LocalThresholds.h"

namespace ImageProcessor {

/// The steps of RunBinarizeStream, in the order they run.
struct BinarizeStreamSettings {
  /// Grey formula, level and opening, as RunBinarizePipeline takes them;
  /// threads is not used.
  BinarizePipelineSettings pipeline;
  /// When given, LocalThreshold's result on the grey rows replaces the
  /// level's (pipeline.level is not used). Wolf-Jolion's rule reads the
  /// rows twice: the stream's restart must start them again.
  std::optional<LocalThresholdParameters> local;
  /// Close's mask after the opening; below 2, no closing.
  int closeSize = 0;
  /// Despeckle's minimum area after the closing; below 2, none. Holds
  /// min(area, height) rows with a 4-byte label a pixel, and writes each
  /// row area - 1 rows after it came (DespeckleMemory).
  int despeckleArea = 0;
  /// Black and white exchanged in the result rows.
  bool invert = false;
};

/// The pipeline of settings from rows to rows on the calling thread: the
/// rows RunBinarizePipeline (or ConvertImage and LocalThreshold), Close,
/// Despeckle and the inversion give, every input row read once (Wolf-Jolion's twice) and
/// every result row written once, in order. It holds a few rings of rows:
/// 2r + 1 rows each for the opening and the closing, window + 1 grey rows
/// for a local threshold (and Bernsen's queues, Gaussian-C's filtered rows
/// in doubles). False when a row function returned false; also, with the
/// operations' line printed, for a stream RunBinarizeStream refuses, local
/// parameters LocalThreshold refuses, or Wolf-Jolion's rule without restart.
bool RunBinarizeStream(const BinarizeRowStream &stream, const BinarizeStreamSettings &settings);

/// The bytes that the despeckling of RunBinarizeStream holds for a picture
/// of width x height, at most.
std::uint64_t DespeckleMemory(int width, int height, int minimumArea);

/// The level of method (AutomaticLevel's on the grey image) of the grey of
/// the stream's rows, read to the end; writeRow is not used. grey, when
/// given, receives the grey image as well, so that the rows need not be read
/// again. Otsu's level takes pictures of up to 2^38 pixels, the other
/// methods fewer than 2^31 (-1 beyond, with the operations' line). -1 when a
/// row cannot be read, the stream is not one RunBinarizeStream takes, or the
/// method gives no level.
int StreamAutomaticLevel(const BinarizeRowStream &stream, bool approximateGray, GlobalLevelMethod method,
                         CRasterImage *grey = nullptr);

}  // namespace ImageProcessor
