#include "kivo/codecs/detail/CcittG4Encoder.h"

#include <cstdlib>

namespace kivo::detail {

namespace {

// A code of the T.4 tables: its bits (right-aligned) and their number.
struct Code {
  std::uint16_t bits;
  std::uint8_t length;
};

// Terminating codes of runs 0..63.
const Code kWhiteTerminating[64] = {
    {0x35, 8}, {0x07, 6}, {0x07, 4}, {0x08, 4}, {0x0B, 4}, {0x0C, 4}, {0x0E, 4}, {0x0F, 4}, {0x13, 5}, {0x14, 5},
    {0x07, 5}, {0x08, 5}, {0x08, 6}, {0x03, 6}, {0x34, 6}, {0x35, 6}, {0x2A, 6}, {0x2B, 6}, {0x27, 7}, {0x0C, 7},
    {0x08, 7}, {0x17, 7}, {0x03, 7}, {0x04, 7}, {0x28, 7}, {0x2B, 7}, {0x13, 7}, {0x24, 7}, {0x18, 7}, {0x02, 8},
    {0x03, 8}, {0x1A, 8}, {0x1B, 8}, {0x12, 8}, {0x13, 8}, {0x14, 8}, {0x15, 8}, {0x16, 8}, {0x17, 8}, {0x28, 8},
    {0x29, 8}, {0x2A, 8}, {0x2B, 8}, {0x2C, 8}, {0x2D, 8}, {0x04, 8}, {0x05, 8}, {0x0A, 8}, {0x0B, 8}, {0x52, 8},
    {0x53, 8}, {0x54, 8}, {0x55, 8}, {0x24, 8}, {0x25, 8}, {0x58, 8}, {0x59, 8}, {0x5A, 8}, {0x5B, 8}, {0x4A, 8},
    {0x4B, 8}, {0x32, 8}, {0x33, 8}, {0x34, 8}};
const Code kBlackTerminating[64] = {
    {0x37, 10}, {0x02, 3},  {0x03, 2},  {0x02, 2},  {0x03, 3},  {0x03, 4},  {0x02, 4},  {0x03, 5},
    {0x05, 6},  {0x04, 6},  {0x04, 7},  {0x05, 7},  {0x07, 7},  {0x04, 8},  {0x07, 8},  {0x18, 9},
    {0x17, 10}, {0x18, 10}, {0x08, 10}, {0x67, 11}, {0x68, 11}, {0x6C, 11}, {0x37, 11}, {0x28, 11},
    {0x17, 11}, {0x18, 11}, {0xCA, 12}, {0xCB, 12}, {0xCC, 12}, {0xCD, 12}, {0x68, 12}, {0x69, 12},
    {0x6A, 12}, {0x6B, 12}, {0xD2, 12}, {0xD3, 12}, {0xD4, 12}, {0xD5, 12}, {0xD6, 12}, {0xD7, 12},
    {0x6C, 12}, {0x6D, 12}, {0xDA, 12}, {0xDB, 12}, {0x54, 12}, {0x55, 12}, {0x56, 12}, {0x57, 12},
    {0x64, 12}, {0x65, 12}, {0x52, 12}, {0x53, 12}, {0x24, 12}, {0x37, 12}, {0x38, 12}, {0x27, 12},
    {0x28, 12}, {0x58, 12}, {0x59, 12}, {0x2B, 12}, {0x2C, 12}, {0x5A, 12}, {0x66, 12}, {0x67, 12}};
// Make-up codes of runs 64, 128, ..., 1728.
const Code kWhiteMakeUp[27] = {{0x1B, 5}, {0x12, 5}, {0x17, 6}, {0x37, 7}, {0x36, 8}, {0x37, 8}, {0x64, 8},
                               {0x65, 8}, {0x68, 8}, {0x67, 8}, {0xCC, 9}, {0xCD, 9}, {0xD2, 9}, {0xD3, 9},
                               {0xD4, 9}, {0xD5, 9}, {0xD6, 9}, {0xD7, 9}, {0xD8, 9}, {0xD9, 9}, {0xDA, 9},
                               {0xDB, 9}, {0x98, 9}, {0x99, 9}, {0x9A, 9}, {0x18, 6}, {0x9B, 9}};
const Code kBlackMakeUp[27] = {{0x0F, 10}, {0xC8, 12}, {0xC9, 12}, {0x5B, 12}, {0x33, 12}, {0x34, 12}, {0x35, 12},
                               {0x6C, 13}, {0x6D, 13}, {0x4A, 13}, {0x4B, 13}, {0x4C, 13}, {0x4D, 13}, {0x72, 13},
                               {0x73, 13}, {0x74, 13}, {0x75, 13}, {0x76, 13}, {0x77, 13}, {0x52, 13}, {0x53, 13},
                               {0x54, 13}, {0x55, 13}, {0x5A, 13}, {0x5B, 13}, {0x64, 13}, {0x65, 13}};
// Make-up codes of runs 1792, 1856, ..., 2560, for both colours.
const Code kExtendedMakeUp[13] = {{0x08, 11}, {0x0C, 11}, {0x0D, 11}, {0x12, 12}, {0x13, 12}, {0x14, 12}, {0x15, 12},
                                  {0x16, 12}, {0x17, 12}, {0x1C, 12}, {0x1D, 12}, {0x1E, 12}, {0x1F, 12}};

// The modes of two-dimensional coding.
constexpr Code kPass{0x1, 4};
constexpr Code kHorizontal{0x1, 3};
// Vertical modes for a1 - b1 = -3 .. 3.
const Code kVertical[7] = {{0x02, 7}, {0x02, 6}, {0x02, 3}, {0x1, 1}, {0x03, 3}, {0x03, 6}, {0x03, 7}};
constexpr Code kEndOfLine{0x001, 12};

// The changing elements of a row: the positions whose colour differs from
// the pixel before (the first pixel is compared with white), then width
// twice, so that every search ends.
void ChangesOf(const unsigned char *row, int width, std::vector<int> &changes) {
  changes.clear();
  bool black = false;
  for (int x = 0; x < width; ++x) {
    const bool here = row[x] == 0;
    if (here != black) {
      changes.push_back(x);
      black = here;
    }
  }
  changes.push_back(width);
  changes.push_back(width);
}

// The first change after position a0 whose colour (black at even indices,
// as the first change of a row turns white to black) is the one given.
std::size_t NextChange(const std::vector<int> &changes, int a0, bool toBlack, std::size_t from) {
  std::size_t i = from;
  while (changes[i] <= a0 && changes[i] != changes.back()) ++i;
  if (changes[i] != changes.back() && ((i % 2 == 0) != toBlack)) ++i;
  return i;
}

}  // namespace

CG4Encoder::CG4Encoder(int width) : width(width), reference{width, width} {}

void CG4Encoder::PutBits(std::uint32_t code, int length, std::vector<unsigned char> &out) {
  pending = (pending << length) | code;
  pendingBits += length;
  while (pendingBits >= 8) {
    pendingBits -= 8;
    out.push_back(static_cast<unsigned char>(pending >> pendingBits));
  }
  pending &= (1u << pendingBits) - 1;
}

void CG4Encoder::PutRun(int run, bool black, std::vector<unsigned char> &out) {
  while (run >= 2560) {
    PutBits(kExtendedMakeUp[12].bits, kExtendedMakeUp[12].length, out);
    run -= 2560;
  }
  if (run >= 64) {
    const int index = run / 64 - 1;
    const Code code = index >= 27 ? kExtendedMakeUp[index - 27] : (black ? kBlackMakeUp : kWhiteMakeUp)[index];
    PutBits(code.bits, code.length, out);
    run %= 64;
  }
  const Code code = (black ? kBlackTerminating : kWhiteTerminating)[run];
  PutBits(code.bits, code.length, out);
}

void CG4Encoder::EncodeRow(const unsigned char *row, std::vector<unsigned char> &out) {
  ChangesOf(row, width, coding);
  int a0 = -1;
  bool black = false;  // the colour of a0
  std::size_t a1Index = 0, b1Index = 0;
  for (;;) {
    a1Index = NextChange(coding, a0, !black, a1Index);
    const int a1 = coding[a1Index];
    // b1 may lie up to two changes before the last one found: a vertical
    // mode to the left moves a0 back behind it.
    b1Index = NextChange(reference, a0, !black, b1Index >= 2 ? b1Index - 2 : 0);
    const int b1 = reference[b1Index];
    const int b2 = reference[b1Index + 1 < reference.size() ? b1Index + 1 : b1Index];
    if (b2 < a1) {
      PutBits(kPass.bits, kPass.length, out);
      a0 = b2;
    } else if (std::abs(a1 - b1) <= 3) {
      const Code code = kVertical[a1 - b1 + 3];
      PutBits(code.bits, code.length, out);
      a0 = a1;
      black = !black;
    } else {
      const int a2 = coding[a1Index + 1 < coding.size() ? a1Index + 1 : a1Index];
      PutBits(kHorizontal.bits, kHorizontal.length, out);
      PutRun(a1 - (a0 < 0 ? 0 : a0), black, out);
      PutRun(a2 - a1, !black, out);
      a0 = a2;
    }
    if (a0 >= width) break;
  }
  reference.swap(coding);
}

void CG4Encoder::Finish(std::vector<unsigned char> &out) {
  PutBits(kEndOfLine.bits, kEndOfLine.length, out);
  PutBits(kEndOfLine.bits, kEndOfLine.length, out);
  if (pendingBits > 0) PutBits(0, 8 - pendingBits, out);
}

}  // namespace kivo::detail
