/*
 * Finds an image's width, height and channel count from the first bytes of a file, without
 * decoding pixels. ReadImageSize picks a parser by the signature, and each parser reads fixed
 * offsets or walks the header on the same stream. A false result can leave size partly filled, so
 * callers must not use it then.
 */
#include "kivo/cli/ImageHeader.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace {

// The first byte is the most significant: 0x01 0x2C gives 300. At most four bytes fit the result.
std::uint32_t BigEndian(const unsigned char *bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Starts from the last byte, so 0x2C 0x01 gives 300.
std::uint32_t LittleEndian(const unsigned char *bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

bool Read(std::istream &in, unsigned char *bytes, std::streamsize count) {
  return static_cast<bool>(in.read(reinterpret_cast<char *>(bytes), count));
}

// IHDR is the first chunk: width and height at 16, the colour type at 25.
bool PngSize(std::istream &in, ImageSize &size) {
  unsigned char header[26];
  if (!Read(in, header, sizeof header)) return false;
  size.width = BigEndian(header + 16, 4);
  size.height = BigEndian(header + 20, 4);
  const unsigned char colourType = header[25];
  // Palette images (type 3) count as three channels because they are expanded to colour.
  size.channels = colourType == 0 || colourType == 4 ? 1 : 3;  // grey, grey with alpha
  return true;
}

// Walks the markers to the first frame header (SOF0..SOF15 but DHT, JPG, DAC).
bool JpegSize(std::istream &in, ImageSize &size) {
  in.seekg(2);
  unsigned char marker[4];
  while (Read(in, marker, 4)) {
    if (marker[0] != 0xFF) return false;
    const unsigned char kind = marker[1];
    const std::uint32_t length = BigEndian(marker + 2, 2);
    // The length includes its own two bytes. A smaller value would wrap around in the unsigned
    // subtraction below.
    if (length < 2) return false;
    const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
    if (frame) {
      // Precision, height, width, then the component count: one byte, two, two and one.
      unsigned char body[6];
      if (!Read(in, body, sizeof body)) return false;
      size.height = BigEndian(body + 1, 2);
      size.width = BigEndian(body + 3, 2);
      size.channels = body[5] == 1 ? 1 : 3;
      return true;
    }
    // A seek beyond the end makes the next Read fail, which ends the loop.
    in.seekg(length - 2, std::ios::cur);
  }
  return false;
}

// BITMAPINFOHEADER: width at 18, height at 22 (negative: top-down), bits at 28.
bool BmpSize(std::istream &in, ImageSize &size) {
  unsigned char header[30];
  if (!Read(in, header, sizeof header)) return false;
  size.width = static_cast<std::int32_t>(LittleEndian(header + 18, 4));
  const std::int32_t height = static_cast<std::int32_t>(LittleEndian(header + 22, 4));
  // Widened before the sign change, since -2147483648 has no positive 32-bit counterpart.
  size.height = height < 0 ? -std::int64_t{height} : height;
  size.channels = LittleEndian(header + 28, 2) <= 8 ? 1 : 3;
  return size.width >= 0;
}

// "P1" to "P6", then width and height, separated by white space and comments.
bool PnmSize(std::istream &in, ImageSize &size, bool grey) {
  in.seekg(2);
  std::int64_t numbers[2] = {0, 0};
  for (std::int64_t &number : numbers) {
    int c = in.get();
    while (c == '#' || std::isspace(c)) {
      if (c == '#') {
        while (c != '\n' && c != EOF) c = in.get();
      }
      c = in.get();
    }
    if (!std::isdigit(c)) return false;
    // Twelve digits keep the number below 10^12, well inside 64 bits. The loop also consumes the
    // character that ends the number.
    for (int digits = 0; std::isdigit(c) && digits < 12; ++digits, c = in.get()) number = 10 * number + (c - '0');
  }
  size.width = numbers[0];
  size.height = numbers[1];
  size.channels = grey ? 1 : 3;
  return true;
}

}  // namespace

bool ReadImageSize(const std::string &path, ImageSize &size) {
  std::ifstream in(path, std::ios::binary);
  unsigned char magic[8] = {};
  if (!in || !Read(in, magic, 8)) return false;
  // Back to the start, because the PNG and BMP offsets count from the file's first byte.
  in.seekg(0);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::equal(magic, magic + 8, kPng)) return PngSize(in, size);
  if (magic[0] == 0xFF && magic[1] == 0xD8) return JpegSize(in, size);
  if (magic[0] == 'B' && magic[1] == 'M') return BmpSize(in, size);
  if (magic[0] == 'P' && magic[1] >= '1' && magic[1] <= '6') {
    return PnmSize(in, size, magic[1] != '3' && magic[1] != '6');  // P3 and P6 are colour
  }
  return false;
}

std::string DimensionsOf(const ImageSize &size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}
