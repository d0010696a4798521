// Netpbm files P1 to P6: bitmaps (P1 ASCII, P4 packed), grey maps (P2, P5)
// and pixel maps (P3, P6), with maximum values up to 65535 (two bytes per
// sample, most significant first, in P5 and P6). In a bitmap 1 is black.

#include <vector>

#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

class CPnmSource : public CRowSource {
 public:
  explicit CPnmSource(ByteSourcePointer bytes) : bytes(std::move(bytes)) {}

  std::string Open(const ReadOptions &options) {
    unsigned char magic[2];
    if (!bytes->ReadExactly(magic, 2) || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') return "not a PNM file";
    kind = magic[1] - '0';
    ascii = kind <= 3;
    channels = kind == 3 || kind == 6 ? 3 : 1;
    std::int64_t width = 0, height = 0, maximum = 1;
    if (!ReadNumber(width) || !ReadNumber(height) || (!IsBitmap() && !ReadNumber(maximum))) {
      return "PNM header damaged or cut short";
    }
    if (maximum < 1 || maximum > 65535) return "PNM maximum value " + std::to_string(maximum) + " is not 1..65535";
    if (std::string refusal = StreamRefusal(width, height, options, false, 3); !refusal.empty()) return refusal;
    this->maximum = static_cast<std::uint32_t>(maximum);
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.type = channels == 3 ? eRGB24Interleaved : eGray8;
    const std::int64_t samples = width * channels;
    rowBytes = kind == 4 ? (width + 7) / 8 : samples * (maximum > 255 ? 2 : 1);
    // Every sample takes at least one byte of an ASCII file.
    const std::int64_t needed = ascii ? samples * height : rowBytes * height;
    if (bytes->Remaining() < needed) return "PNM file cut short";
    if (!ascii) fileRow.resize(static_cast<std::size_t>(rowBytes));
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    const int samples = layout.width * channels;
    if (ascii) {
      for (int i = 0; i < samples; ++i) {
        std::int64_t value = 0;
        if (!(kind == 1 ? ReadBit(value) : ReadNumber(value))) return Fail("PNM file cut short or damaged");
        row[i] = SampleOf(static_cast<std::uint32_t>(value));
      }
      return true;
    }
    if (!bytes->ReadExactly(fileRow.data(), fileRow.size())) return Fail("PNM file cut short");
    if (kind == 4) {
      UnpackSamples(fileRow.data(), 1, samples, row);
      for (int i = 0; i < samples; ++i) row[i] = row[i] != 0 ? 0 : 255;
    } else if (maximum > 255) {
      for (int i = 0; i < samples; ++i) row[i] = SampleOf((std::uint32_t{fileRow[2 * i]} << 8) | fileRow[2 * i + 1]);
    } else {
      for (int i = 0; i < samples; ++i) row[i] = SampleOf(fileRow[i]);
    }
    return true;
  }

 private:
  bool IsBitmap() const { return kind == 1 || kind == 4; }

  unsigned char SampleOf(std::uint32_t value) const {
    if (IsBitmap()) return value != 0 ? 0 : 255;
    return ScaleToByte(value, maximum);
  }

  bool Fail(const char *why) {
    failure = why;
    return false;
  }

  // Skips white space and comments (from "#" to the end of the line).
  bool SkipSeparators(unsigned char &c) {
    while (bytes->ReadByte(c)) {
      if (c == '#') {
        while (c != '\n' && c != '\r') {
          if (!bytes->ReadByte(c)) return false;
        }
      } else if (!IsSpace(c)) {
        return true;
      }
    }
    return false;
  }

  // A decimal number and the one separator after it. Values beyond 2^31
  // are refused before they can overflow.
  bool ReadNumber(std::int64_t &value) {
    unsigned char c = 0;
    if (!SkipSeparators(c) || c < '0' || c > '9') return false;
    value = 0;
    do {
      value = value * 10 + (c - '0');
      if (value > INT32_MAX) return false;
      if (!bytes->ReadByte(c)) return true;
    } while (c >= '0' && c <= '9');
    return IsSpace(c) || (c == '#' && SkipComment());
  }

  bool SkipComment() {
    unsigned char c = 0;
    while (bytes->ReadByte(c)) {
      if (c == '\n' || c == '\r') return true;
    }
    return true;
  }

  // P1 pixels need no separators between them.
  bool ReadBit(std::int64_t &value) {
    unsigned char c = 0;
    if (!SkipSeparators(c) || (c != '0' && c != '1')) return false;
    value = c - '0';
    return true;
  }

  ByteSourcePointer bytes;
  int kind = 0;
  bool ascii = false;
  int channels = 1;
  std::uint32_t maximum = 1;
  std::int64_t rowBytes = 0;
  std::vector<unsigned char> fileRow;
};

}  // namespace

std::unique_ptr<CRowSource> OpenPnmSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenReader<CPnmSource>(std::move(bytes), options, failure);
}

}  // namespace kivo::detail
