#pragma once
// What one file takes to process, known from its header before it is read.

#include <cstddef>
#include <cstdint>

#include "kivo/cli/BinarizeOptions.h"
#include "kivo/cli/ImageHeader.h"

// The decoded frame, the result and the eroded image of the demo's
// pipeline, the clean-ups' working planes, and a little for the readers'
// and writers' rows (a PPM output is written row by row from the grey
// result, with no colour record).
std::uint64_t MemoryForFile(const ImageSize &size, const BinarizeOptions &options);

// What each of jobs files may hold while it streams, of the run's budget.
std::uint64_t FileMemoryOf(std::uint64_t budget, std::size_t jobs);
