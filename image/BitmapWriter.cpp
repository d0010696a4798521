#include <algorithm>
#include <cstdint>
#include <vector>

#include "kivo/image/detail/ImageWriters.h"

namespace kivo::detail {

namespace {

constexpr std::uint32_t kHeaderBytes = 54;       // 14-byte file header, 40-byte information header
constexpr std::uint32_t kPaletteBytes = 1024;    // 256 grey entries of 4 bytes
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch

void PutU16(unsigned char *at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(unsigned char *at, std::uint32_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, value >> 16);
}

}  // namespace

void WriteBitmapHeaders(const BitmapHeaderFields &fields, CAtomicFile &file) {
  const std::uint32_t dataOffset = kHeaderBytes + (fields.grey ? kPaletteBytes : 0);
  const std::uint64_t dataBytes = std::uint64_t{fields.stride} * static_cast<std::uint32_t>(fields.height);
  // Files beyond 4 GiB cannot state their size; readers do not need it.
  const bool sized = dataOffset + dataBytes <= UINT32_MAX;
  unsigned char header[kHeaderBytes] = {'B', 'M'};
  PutU32(header + 2, sized ? static_cast<std::uint32_t>(dataOffset + dataBytes) : 0);
  PutU32(header + 10, dataOffset);
  PutU32(header + 14, 40);
  PutU32(header + 18, static_cast<std::uint32_t>(fields.width));
  // A negative height: rows top-down; positive: bottom-up.
  PutU32(header + 22, static_cast<std::uint32_t>(fields.topDown ? -fields.height : fields.height));
  PutU16(header + 26, 1);
  PutU16(header + 28, fields.grey ? 8 : 24);
  PutU32(header + 34, sized ? static_cast<std::uint32_t>(dataBytes) : 0);
  PutU32(header + 38, fields.pixelsPerMetreX);
  PutU32(header + 42, fields.pixelsPerMetreY);
  PutU32(header + 46, fields.grey ? 256 : 0);
  file.Write(header, sizeof header);
  if (!fields.grey) return;
  // Entry i is the grey i (blue, green, red, reserved), so that other
  // programs show the bytes as the grey values they are.
  unsigned char palette[kPaletteBytes];
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<unsigned char>(i);
    palette[4 * i + 3] = 0;
  }
  file.Write(palette, sizeof palette);
}

void WriteBitmapFile(const CRasterImage &image, CAtomicFile &file) {
  const bool grey = image.type == eGray8;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t pixelBytes = grey ? width : 3 * width;
  const std::uint32_t stride = static_cast<std::uint32_t>((pixelBytes + 3) / 4 * 4);
  WriteBitmapHeaders({image.width, image.height, grey, false, stride, kPixelsPerMetre, kPixelsPerMetre}, file);

  // The padding bytes stay 0; the pixel bytes are rewritten for every row.
  std::vector<unsigned char> row(stride, 0);
  std::vector<unsigned char> rgb(grey ? 0 : pixelBytes);
  for (int y = image.height - 1; y >= 0 && file.IsGood(); --y) {
    if (grey) {
      const unsigned char *source = image.pixels + width * static_cast<std::size_t>(y);
      std::copy(source, source + width, row.begin());
    } else {
      InterleavedColourRow(image, y, rgb.data());
      for (std::size_t x = 0; x < width; ++x) {
        row[3 * x] = rgb[3 * x + 2];
        row[3 * x + 1] = rgb[3 * x + 1];
        row[3 * x + 2] = rgb[3 * x];
      }
    }
    file.Write(row.data(), row.size());
  }
}

}  // namespace kivo::detail
