#pragma once
// What one file takes to process, known from its header before it is read.

#include <cstdint>
#include <string>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/cli/ImageHeader.h"

// The decoded frame, the result and the eroded image of the demo's
// pipeline, the clean-ups' working planes, the colour copy that a PPM
// output is written from, and a little for the readers' and writers' rows.
std::uint64_t MemoryForFile(const ImageSize &size, const BinarizeOptions &options);

// Why the image can never be processed into format (an image record, the
// PPM output's colour record included, beyond the record's size limit);
// empty when it can.
std::string RecordLimitProblem(const ImageSize &size, OutputFormat format);
