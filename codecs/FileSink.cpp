#include <bit>
#include <cstdint>
#include <cstring>

#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

CFileSink::CFileSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options)
    : file(path), layout(layout), options(options) {
  if (!file.IsGood()) failure = file.Failure();
}

bool CFileSink::Fail(const std::string &reason) {
  if (failure.empty()) failure = reason;
  return false;
}

bool CFileSink::WriteRow(const unsigned char *row) {
  if (!failure.empty()) return false;
  if (rowsTaken >= layout.height) return Fail("more rows than the image has");
  if (layout.binary && !IsBinaryRow(row, layout.width)) {
    return Fail("not a binary image (a pixel is neither 0 nor 255)");
  }
  ++rowsTaken;
  if (!Encode(row)) return Fail(file.IsGood() ? "cannot encode the image" : file.Failure());
  if (!file.IsGood()) return Fail(file.Failure());
  return true;
}

bool CFileSink::Finish() {
  if (!failure.empty()) return false;
  if (rowsTaken != layout.height) return Fail("fewer rows than the image has");
  if (!Close()) return Fail(file.IsGood() ? "cannot complete the file" : file.Failure());
  if (!file.Commit(options.existing == ExistingTarget::eReplace)) return Fail(file.Failure());
  return true;
}

namespace {

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// Eight pixels in a word, the first in the lowest byte.
std::uint64_t EightPixels(const unsigned char *row) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, row, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = (word << 8) | row[i];
  }
  return word;
}

}  // namespace

// Eight bytes at a time: a 0 or 255 byte is its top bit copied to every bit.
bool IsBinaryRow(const unsigned char *row, int width) {
  std::uint64_t other = 0;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const std::uint64_t word = EightPixels(row + x);
    other |= word ^ (((word & kTopBits) >> 7) * 0xFF);
  }
  for (; x < width; ++x) other |= static_cast<unsigned char>(row[x] + 1) > 1;
  return other == 0;
}

// The top bit of byte i moves to bit 63 - i under the multiplication; no two
// products meet, so nothing carries into the top byte.
void PackBinaryRow(const unsigned char *row, int width, bool setIsBlack, unsigned char *packed) {
  const unsigned flip = setIsBlack ? 0xFFu : 0u;
  const int whole = width / 8;
  for (int byte = 0; byte < whole; ++byte) {
    const std::uint64_t tops = (EightPixels(row + 8 * byte) & kTopBits) >> 7;
    packed[byte] = static_cast<unsigned char>(((tops * 0x8040201008040201u) >> 56) ^ flip);
  }
  if (whole * 8 == width) return;
  unsigned bits = 0;
  for (int x = whole * 8; x < whole * 8 + 8; ++x) {
    const bool set = x < width && ((row[x] == 0) == setIsBlack);
    bits = (bits << 1) | (set ? 1u : 0u);
  }
  packed[whole] = static_cast<unsigned char>(bits);
}

}  // namespace kivo::detail
