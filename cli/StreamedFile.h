#pragma once
// One input binarized from its reader to its writer through the streamed
// one-pass pipeline: a few rows of the width in memory, whatever the height.

#include <string>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/codecs/RowStreams.h"

// Whether the settings are the streamed pipeline's: every step but the
// despeckling, whose ink components are known only on the whole image.
bool CanStream(const BinarizeSettings &settings);

// Reads input with options.reading under the file's memory, binarizes and
// writes output with writing (its resolution taken from the input). An
// automatic level reads the file once, keeping the grey image, when that
// fits in the file's memory, and twice otherwise; Wolf-Jolion's rule reads
// it twice. Empty on success, with threshold set; else
// the reason.
std::string BinarizeStreamed(const std::string &input, const std::string &output, const BinarizeOptions &options,
                             WriteOptions writing, int &threshold);
