#pragma once
// Word-at-a-time helpers of the morphology scans: inside long runs, a machine
// word of neighbouring pixels that all take the same case of the case table
// with the same outcome is handled at once.

#include <cstdint>
#include <cstring>

namespace kivo::detail {

using MorphologyWord = std::uintptr_t;  // the platform's natural word

inline constexpr int kWordBytes = sizeof(MorphologyWord);
inline constexpr MorphologyWord kEveryByteOne = ~MorphologyWord{0} / 255;  // 0x0101...
inline constexpr MorphologyWord kEveryByte255 = ~MorphologyWord{0};
inline constexpr MorphologyWord kEveryByte127 = kEveryByteOne * 0x7F;
inline constexpr MorphologyWord kEveryByteHighBit = kEveryByteOne << 7;

inline MorphologyWord LoadWord(const unsigned char *p) {
  MorphologyWord word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline void StoreWord(unsigned char *p, MorphologyWord word) { std::memcpy(p, &word, sizeof word); }

// True when one of the word's bytes is 0 (the classic borrow test: exact for
// "any byte is zero").
inline bool HasZeroByte(MorphologyWord word) { return ((word - kEveryByteOne) & ~word & (kEveryByteOne << 7)) != 0; }

// Marks the word's nonzero bytes: the high bit of a byte of the result is set
// exactly when that byte of word is nonzero (the low 7 bits carry no meaning).
// No carry crosses a byte, so the marks of several words can be ANDed.
inline MorphologyWord NonzeroMarks(MorphologyWord word) { return ((word & kEveryByte127) + kEveryByte127) | word; }

}  // namespace kivo::detail
