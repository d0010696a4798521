// BMP files: 8 bits with a grey table for grey rows, 24 bits for colour.
// The rows are stored top-down (a negative height), so that they can be
// written in the order they come.

#include <cmath>
#include <cstdint>

#include "kivo/codecs/Writers.h"

namespace {

constexpr std::uint32_t kHeaderBytes = 54;
constexpr std::uint32_t kPaletteBytes = 1024;

void PutU16(unsigned char *at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(unsigned char *at, std::uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

// 72 dots per inch where the resolution is not known.
std::uint32_t PerMetre(double dotsPerInch) {
  return static_cast<std::uint32_t>(std::lround((dotsPerInch > 0 ? dotsPerInch : 72.0) / 0.0254));
}

class CBmpSink : public CFileSink {
 public:
  CBmpSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options)
      : CFileSink(path, layout, options) {
    const bool grey = layout.type == eGray8;
    const std::uint32_t stride = (static_cast<std::uint32_t>(RowBytes()) + 3) / 4 * 4;
    row.assign(stride, 0);
    const std::uint32_t dataOffset = kHeaderBytes + (grey ? kPaletteBytes : 0);
    const std::uint64_t dataBytes = std::uint64_t{stride} * static_cast<std::uint32_t>(layout.height);
    unsigned char header[kHeaderBytes] = {'B', 'M'};
    // Files beyond 4 GiB cannot state their size; readers do not need it.
    PutU32(header + 2, dataBytes + dataOffset > UINT32_MAX ? 0 : static_cast<std::uint32_t>(dataBytes + dataOffset));
    PutU32(header + 10, dataOffset);
    PutU32(header + 14, 40);
    PutU32(header + 18, static_cast<std::uint32_t>(layout.width));
    PutU32(header + 22, static_cast<std::uint32_t>(-layout.height));
    PutU16(header + 26, 1);
    PutU16(header + 28, grey ? 8 : 24);
    PutU32(header + 34, dataBytes > UINT32_MAX ? 0 : static_cast<std::uint32_t>(dataBytes));
    PutU32(header + 38, PerMetre(options.resolution.x));
    PutU32(header + 42, PerMetre(options.resolution.y));
    PutU32(header + 46, grey ? 256 : 0);
    file.Write(header, sizeof header);
    if (!grey) return;
    unsigned char palette[kPaletteBytes];
    for (int i = 0; i < 256; ++i) {
      palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<unsigned char>(i);
      palette[4 * i + 3] = 0;
    }
    file.Write(palette, sizeof palette);
  }

 protected:
  bool Encode(const unsigned char *pixels) override {
    if (layout.type == eGray8) {
      std::copy(pixels, pixels + layout.width, row.begin());
    } else {
      for (int x = 0; x < layout.width; ++x) {
        row[3 * x] = pixels[3 * x + 2];
        row[3 * x + 1] = pixels[3 * x + 1];
        row[3 * x + 2] = pixels[3 * x];
      }
    }
    return file.Write(row.data(), row.size());
  }

 private:
  std::vector<unsigned char> row;
};

}  // namespace

std::unique_ptr<CFileSink> OpenBmpSink(const std::string &path, const SinkLayout &layout, const WriteOptions &options) {
  return std::make_unique<CBmpSink>(path, layout, options);
}
