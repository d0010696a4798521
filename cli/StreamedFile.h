#pragma once
// One input binarized from its reader to its writer through the streamed
// one-pass pipeline: a few rows of the width in memory, whatever the height.

#include <cstdint>
#include <string>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/codecs/RowStreams.h"

// Whether a picture of height rows (0: not known) streams: always, but
// when the despeckling's area reaches the height, the rows it would hold are
// the whole image, which the whole-image path holds in less.
bool CanStream(const BinarizeSettings &settings, std::int64_t height);

// Reads page (from 0) of input with options.reading under the file's
// memory, binarizes and writes output with writing (its resolution taken
// from the input). An automatic level reads the file once, keeping the grey
// image, when that fits in the file's memory, and twice otherwise;
// Wolf-Jolion's rule reads it twice. Empty on success, with threshold set; else
// the reason.
std::string BinarizeStreamed(const std::string &input, const std::string &output, const BinarizeOptions &options,
                             int page, WriteOptions writing, int &threshold);
