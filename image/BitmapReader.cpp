#include <cstdint>
#include <cstring>
#include <memory>

#include "kivo/image/RasterImage.h"
#include "kivo/image/detail/FileBytes.h"
#include "kivo/image/detail/ReaderLimits.h"

using namespace kivo::detail;

namespace {

constexpr int kHeaderBytes = 54;         // file header and the 40-byte information header
constexpr int kColourTableBytes = 1024;  // 256 entries of 4 bytes in a classic 8-bit file

std::uint32_t ReadU16(const unsigned char *bytes) { return bytes[0] | (std::uint32_t{bytes[1]} << 8); }

std::uint32_t ReadU32(const unsigned char *bytes) { return ReadU16(bytes) | (ReadU16(bytes + 2) << 16); }

struct BitmapHeader {
  std::int64_t width;
  std::int64_t height;  // the magnitude; topDown holds the sign
  bool topDown;
  int fileBytesPerPixel;  // 1, 3 or 4
  std::uint32_t dataOffset;
  std::int64_t rowStride;  // file row length including its padding
};

// Checks the header and derives the layout of the pixel rows. Sizes are taken
// in 64 bits so that no claimed dimension can wrap around.
bool ParseHeader(const unsigned char *bytes, BitmapHeader &header) {
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  if (ReadU16(bytes + 6) != 0 || ReadU16(bytes + 8) != 0) return false;
  const std::uint32_t bitsPerPixel = ReadU16(bytes + 28);
  if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  if (ReadU32(bytes + 30) != 0) return false;  // only uncompressed rows

  const auto width = static_cast<std::int32_t>(ReadU32(bytes + 18));
  const auto signedHeight = static_cast<std::int32_t>(ReadU32(bytes + 22));
  header.width = width;
  header.topDown = signedHeight < 0;
  header.height = header.topDown ? -std::int64_t{signedHeight} : std::int64_t{signedHeight};
  if (header.width <= 0 || !ImageReaderLimits::IsAcceptedDimension(header.width) ||
      !ImageReaderLimits::IsAcceptedDimension(header.height)) {
    return false;
  }

  header.fileBytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  header.rowStride = (header.width * header.fileBytesPerPixel + 3) / 4 * 4;
  header.dataOffset = ReadU32(bytes + 10);
  const std::int64_t imageBytesPerPixel = header.fileBytesPerPixel == 1 ? 1 : 3;
  return ImageReaderLimits::IsAcceptedBlock(header.rowStride * header.height) &&
         ImageReaderLimits::IsAcceptedBlock(imageBytesPerPixel * header.width * header.height);
}

// Where the pixel rows begin. Files with a shorter colour table or a longer
// information header (what many writers produce) say so in the header's data
// offset, which is followed whenever it points past the 54 header bytes; an
// offset at or beyond the end of the file then leaves no room for the rows and
// the load fails as short. An offset inside the header cannot be meant (some
// writers leave it 0): the rows are then taken from where a classic file keeps
// them, right after the header or after a full 256-entry colour table.
std::int64_t PixelDataStart(const BitmapHeader &header) {
  if (header.dataOffset >= kHeaderBytes) return header.dataOffset;
  return header.fileBytesPerPixel == 1 ? kHeaderBytes + kColourTableBytes : kHeaderBytes;
}

// Turns one padded file row into its image row, red first.
void ConvertRow(const BitmapHeader &header, const unsigned char *fileRow, unsigned char *imageRow) {
  if (header.fileBytesPerPixel == 1) {
    std::memcpy(imageRow, fileRow, static_cast<std::size_t>(header.width));
    return;
  }
  for (std::int64_t x = 0; x < header.width; ++x) {
    const unsigned char *pixel = fileRow + x * header.fileBytesPerPixel;
    imageRow[3 * x] = pixel[2];
    imageRow[3 * x + 1] = pixel[1];
    imageRow[3 * x + 2] = pixel[0];
  }
}

// Reads the rows one at a time, in file order, each into its place in the
// image: the file costs no memory beyond the image and one row.
bool ReadRows(CFileBytes &file, const BitmapHeader &header, unsigned char *pixels) {
  const std::int64_t imageStride = header.fileBytesPerPixel == 1 ? header.width : 3 * header.width;
  const std::unique_ptr<unsigned char[]> fileRow(new unsigned char[static_cast<std::size_t>(header.rowStride)]);
  for (std::int64_t fileRowIndex = 0; fileRowIndex < header.height; ++fileRowIndex) {
    if (!file.ReadBlock(fileRow.get(), header.rowStride)) return false;
    const std::int64_t y = header.topDown ? fileRowIndex : header.height - 1 - fileRowIndex;
    ConvertRow(header, fileRow.get(), pixels + y * imageStride);
  }
  return true;
}

}  // namespace

bool CRasterImage::LoadBitmap(const char *fileName) {
  FreePixels();
  CFileBytes file(fileName);
  if (!file.IsOpen()) return false;

  unsigned char headerBytes[kHeaderBytes];
  BitmapHeader header{};
  if (!file.ReadBlock(headerBytes, kHeaderBytes) || !ParseHeader(headerBytes, header)) return false;

  width = static_cast<std::int32_t>(header.width);
  height = static_cast<std::int32_t>(header.height);
  type = header.fileBytesPerPixel == 1 ? eGray8 : eRGB24Interleaved;
  bytesPerPixel = header.fileBytesPerPixel == 1 ? 1 : 3;

  // Nothing is allocated before the file has shown that it holds every row.
  const std::int64_t blockBytes = header.rowStride * header.height;
  if (!file.SeekTo(PixelDataStart(header)) || !file.Holds(blockBytes)) return false;

  AllocatePixels();
  if (!ReadRows(file, header, pixels)) {
    FreePixels();
    return false;
  }
  return true;
}
