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

// What a streamed file holds whatever its format and method: rows, windows,
// the despeckling's labels.
std::uint64_t StreamedRowsMemory(std::int64_t width, std::int64_t height, const BinarizeSettings &settings);
// The rest of its file memory, for a picture decoded whole or a grey image
// kept for an automatic level.
std::uint64_t PictureMemory(std::int64_t width, std::int64_t height, const BinarizeOptions &options);

// What each of jobs files may hold while it streams, of the run's budget.
std::uint64_t FileMemoryOf(std::uint64_t budget, std::size_t jobs);
