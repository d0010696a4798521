#pragma once
// One input binarized from its reader to its writer through the streamed
// one-pass pipeline: a few rows of the width in memory, whatever the height.

#include <string>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/codecs/RowStreams.h"

// Whether the settings are the streamed pipeline's: a fixed level or
// Otsu's, and the opening (the closing and the despeckling need the whole
// image; the other methods and the inversion are not streamed yet).
bool CanStream(const BinarizeSettings &settings);

// Reads page (from 0) of input with options.reading under the memory budget, binarizes and
// writes output with writing (its resolution taken from the input). Otsu's
// level reads the file once, keeping the grey image, when that fits in the
// budget, and twice otherwise. Empty on success, with threshold set; else
// the reason.
std::string BinarizeStreamed(const std::string &input, const std::string &output, const BinarizeOptions &options,
                             int page, WriteOptions writing, int &threshold);
