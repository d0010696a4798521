#include <cstdint>
#include <cstdlib>

#include "kivo/image/RasterImage.h"
#include "kivo/image/detail/FileBytes.h"
#include "kivo/image/detail/ReaderLimits.h"

using namespace kivo::detail;

namespace {

constexpr int kTokenBufferBytes = 16;  // a token and its closing zero

bool IsSeparator(unsigned char byte) { return byte == ' ' || byte == '\n' || byte == '\r'; }

// Skips separators, then whole comment lines; the byte after the last
// comment line's line feed begins the token even when it is a separator.
bool ReadTokenStart(CFileBytes &file, unsigned char &byte) {
  do {
    if (!file.ReadByte(byte)) return false;
  } while (IsSeparator(byte));
  while (byte == '#') {
    do {
      if (!file.ReadByte(byte)) return false;
    } while (byte != '\n');
    if (!file.ReadByte(byte)) return false;
  }
  return true;
}

// Collects one header token, zero-terminated, and consumes the separator that
// ends it. Fails at the end of the file and for a token that would not fit in
// the buffer.
bool ReadToken(CFileBytes &file, char (&token)[kTokenBufferBytes]) {
  unsigned char byte = 0;
  if (!ReadTokenStart(file, byte)) return false;
  int length = 0;
  while (!IsSeparator(byte)) {
    if (length == kTokenBufferBytes - 1) return false;
    token[length++] = static_cast<char>(byte);
    if (!file.ReadByte(byte)) return false;
  }
  token[length] = '\0';
  return true;
}

// Signed decimal conversion: leading white space and a sign are allowed, and
// the conversion stops at the first other character. A token without digits,
// or with a value outside 32 bits, is a damaged header.
bool ReadNumber(CFileBytes &file, std::int32_t &value) {
  char token[kTokenBufferBytes];
  if (!ReadToken(file, token)) return false;
  char *end = nullptr;
  const long long number = std::strtoll(token, &end, 10);  // 15 characters cannot overflow it
  if (end == token || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

}  // namespace

bool CRasterImage::LoadPnm(const char *fileName) {
  FreePixels();
  CFileBytes file(fileName);
  if (!file.IsOpen()) return false;

  unsigned char magic = 0;
  if (!file.ReadByte(magic) || magic != 'P' || !file.ReadByte(magic)) return false;
  if (magic == '5') {
    type = eGray8;
    bytesPerPixel = 1;
  } else if (magic == '6') {
    type = eRGB24Interleaved;
    bytesPerPixel = 3;
  } else {
    return false;
  }

  std::int32_t maxValue = 0;
  if (!ReadNumber(file, width) || !ReadNumber(file, height) || !ReadNumber(file, maxValue)) return false;
  if (maxValue != 255) return false;
  if (!ImageReaderLimits::IsAcceptedDimension(width) || !ImageReaderLimits::IsAcceptedDimension(height)) {
    return false;
  }
  const std::int64_t blockBytes = std::int64_t{bytesPerPixel} * width * height;
  // Nothing is allocated before the file has shown that it holds every pixel.
  if (!ImageReaderLimits::IsAcceptedBlock(blockBytes) || !file.Holds(blockBytes)) return false;

  AllocatePixels();
  if (!file.ReadBlock(pixels, blockBytes)) {
    FreePixels();
    return false;
  }
  return true;
}
