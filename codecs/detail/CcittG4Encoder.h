#pragma once
// CCITT Group 4 (ITU-T T.6) coding of binary rows, for the TIFF writer of
// the builds without libtiff. Each row is coded against the one above it
// (an all-white row above the first); the bits go most significant first.

#include <cstdint>
#include <vector>

namespace kivo::detail {

class CG4Encoder {
 public:
  explicit CG4Encoder(int width);
  // Codes one row of toolkit bytes (0 black, anything else white) onto out.
  void EncodeRow(const unsigned char *row, std::vector<unsigned char> &out);
  // Ends the page (two end-of-line codes) and pads the last byte.
  void Finish(std::vector<unsigned char> &out);

 private:
  void PutBits(std::uint32_t code, int length, std::vector<unsigned char> &out);
  void PutRun(int run, bool black, std::vector<unsigned char> &out);

  int width;
  // Positions where a row changes colour, ending with width twice.
  std::vector<int> reference;
  std::vector<int> coding;
  std::uint32_t pending = 0;
  int pendingBits = 0;
};

}  // namespace kivo::detail
