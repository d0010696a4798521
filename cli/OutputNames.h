#pragma once
// Output names and formats: the format an ending or a name stands for, and
// where the output of an input goes.

#include <string>

#include "kivo/cli/BinarizeOptions.h"

// "pgm", "bmp", "ppm", "png", "png1", "pbm" or "tiff" (checked by the parser).
OutputFormat FormatOfName(const std::string &name);

// The format of a file name's ending, by the toolkit's rule: the last four
// characters, all lower or all upper case. False for any other ending.
bool FormatOfFileName(const std::string &fileName, OutputFormat &format);

// -o when given; otherwise the output folder (or the input's own folder)
// and the input's stem, the suffix and the format's ending.
std::string OutputPathFor(const std::string &input, const BinarizeOptions &options);
