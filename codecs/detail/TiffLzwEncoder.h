#pragma once
// TIFF's LZW coding (codes of 9 to 12 bits, most significant bit first,
// the table cleared at 4094 entries), for the TIFF writer of the builds
// without libtiff. One strip is one LZW stream.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kivo::detail {

class CLzwEncoder {
 public:
  CLzwEncoder();
  void Encode(const unsigned char *bytes, std::size_t count, std::vector<unsigned char> &out);
  // Writes the last string and the end-of-information code.
  void Finish(std::vector<unsigned char> &out);

 private:
  void Put(std::uint32_t code, std::vector<unsigned char> &out);
  void Reset();

  std::unordered_map<std::uint32_t, std::uint16_t> table;  // (prefix << 8 | byte) -> code
  std::int32_t prefix = -1;                                // the string in hand, -1 for none
  std::uint32_t nextCode = 0;
  int width = 9;
  std::uint32_t pending = 0;
  int pendingBits = 0;
};

}  // namespace kivo::detail
