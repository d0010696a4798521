#pragma once
// Limits that the file readers put on the sizes a header claims, before any of
// them is used to allocate or to read.

#include <cstdint>

namespace kivo::detail {

namespace ImageReaderLimits {

// Largest width or height accepted. Far beyond any real picture, and small
// enough that row arithmetic such as 4 * width + 3 stays well inside 32 bits.
inline constexpr std::int64_t kMaxDimension = std::int64_t{1} << 24;

// Largest pixel block: every image buffer carries one extra byte, and the
// whole buffer must have a byte count that fits in 31 bits.
inline constexpr std::int64_t kMaxBlockBytes = std::int64_t{INT32_MAX} - 1;

// Width and height may be 0 here; an empty pixel block fails later, as a
// short read.
inline bool IsAcceptedDimension(std::int64_t value) { return value >= 0 && value <= kMaxDimension; }

inline bool IsAcceptedBlock(std::int64_t bytes) { return bytes >= 0 && bytes <= kMaxBlockBytes; }

}  // namespace ImageReaderLimits

}  // namespace kivo::detail
