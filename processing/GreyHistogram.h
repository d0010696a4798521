#pragma once
/// \file
/// The grey histogram that the automatic levels are chosen from.

#include <cstddef>
#include <cstdint>

/// The count of each grey value 0..255.
using GreyHistogram = std::uint32_t[256];

/// The count of each grey value among count bytes (count below 2^32).
void CountGreyValues(const std::uint8_t *pixels, std::size_t count, GreyHistogram &histogram);

/// The smallest grey value present; -1 for no pixels.
int FirstFilledBin(const GreyHistogram &histogram);
/// The largest grey value present; -1 for no pixels.
int LastFilledBin(const GreyHistogram &histogram);
