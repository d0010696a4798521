/*
 * Compresses bytes into TIFF's LZW codes, 9 to 12 bits wide and packed from the highest bit down.
 * Encode may be called repeatedly, since the current string (prefix), the table and the unwritten
 * bits carry over between calls; Finish must come last to flush them.
 */
#include "kivo/codecs/detail/TiffLzwEncoder.h"

namespace kivo::detail {

namespace {

constexpr std::uint32_t kClear = 256;
constexpr std::uint32_t kEndOfInformation = 257;
constexpr std::uint32_t kFirstFree = 258;
// The table is cleared before its codes would need 13 bits.
constexpr std::uint32_t kLastCode = 4094;

}  // namespace

CLzwEncoder::CLzwEncoder() { Reset(); }

void CLzwEncoder::Reset() {
  table.clear();
  nextCode = kFirstFree;
  width = 9;
}

void CLzwEncoder::Put(std::uint32_t code, std::vector<unsigned char> &out) {
  pending = (pending << width) | code;
  pendingBits += width;
  while (pendingBits >= 8) {
    pendingBits -= 8;
    out.push_back(static_cast<unsigned char>(pending >> pendingBits));
  }
  // Keeps only the unwritten bits, at most 7, so the next code of up to 12 bits fits.
  pending &= (1u << pendingBits) - 1;
}

void CLzwEncoder::Encode(const unsigned char *bytes, std::size_t count, std::vector<unsigned char> &out) {
  for (std::size_t i = 0; i < count; ++i) {
    if (prefix < 0) {
      Put(kClear, out);
      prefix = bytes[i];
      continue;
    }
    const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | bytes[i];
    const auto found = table.find(key);
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    Put(static_cast<std::uint32_t>(prefix), out);
    table.emplace(key, static_cast<std::uint16_t>(nextCode++));
    // The unmatched byte starts the next string and survives a table reset. Three bytes of 65
    // become clear, 65, 258.
    prefix = bytes[i];
    if (nextCode == kLastCode) {
      Put(kClear, out);
      Reset();
    } else if (nextCode == (1u << width)) {
      // Readers, one entry behind, widen one code early: in step.
      ++width;
    }
  }
}

// Empty input still yields clear and end codes: 18 bits, zero-padded to 80 40 40.
void CLzwEncoder::Finish(std::vector<unsigned char> &out) {
  if (prefix < 0) {
    Put(kClear, out);
  } else {
    Put(static_cast<std::uint32_t>(prefix), out);
  }
  Put(kEndOfInformation, out);
  if (pendingBits > 0) out.push_back(static_cast<unsigned char>(pending << (8 - pendingBits)));
  pending = 0;
  pendingBits = 0;
}

}  // namespace kivo::detail
