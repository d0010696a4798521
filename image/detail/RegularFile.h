#pragma once
// Opening an image file for binary reading. Only a regular file is opened:
// a FIFO, a device or a folder named like an image is refused at once,
// without waiting for a writer or reading from a stream that never ends.

#include <cstdio>

namespace kivo::detail {

// The open file, or null when fileName is null, names no regular file, or
// cannot be opened.
std::FILE *OpenRegularFileForReading(const char *fileName);

}  // namespace kivo::detail
