// Orientation tags read from the bytes of JPEG and TIFF files.

#include <cstring>
#include <vector>

#include "kivo/codecs/detail/Orientation.h"
#include "kivo/codecs/detail/TiffDirectories.h"

namespace kivo::detail {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
// Real files put their Exif block among the first few segments; a file of
// thousands of empty segments is not worth walking to the end.
constexpr int kMaxSegments = 1024;
// A few stray bytes before a marker are tolerated, as by libjpeg.
constexpr int kMaxStrayBytes = 64;

int Checked(std::uint32_t orientation) {
  return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
}

// The orientation in IFD0 of an Exif block: "Exif\0\0" and a TIFF structure.
int ExifOrientation(const std::vector<unsigned char> &block) {
  static const unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (block.size() < sizeof kExif || std::memcmp(block.data(), kExif, sizeof kExif) != 0) return 0;
  std::unique_ptr<CByteSource> tiff = CByteSource::OverMemory(block.data() + sizeof kExif, block.size() - sizeof kExif);
  CTiffDirectories directories(*tiff);
  return Checked(directories.Field(0, kOrientationTag, 1));
}

// The next marker's code, after fill bytes and a few stray ones; 0 when none.
int NextMarker(CByteSource &bytes) {
  unsigned char byte = 0;
  for (int stray = 0; stray <= kMaxStrayBytes; ++stray) {
    if (!bytes.ReadByte(byte)) return 0;
    if (byte != 0xFF) continue;
    while (byte == 0xFF) {
      if (!bytes.ReadByte(byte)) return 0;
    }
    if (byte != 0) return byte;  // 0xFF00 is stuffed data, not a marker
  }
  return 0;
}

}  // namespace

int JpegOrientation(CByteSource &bytes) {
  unsigned char start[2] = {};
  if (!bytes.Seek(0) || !bytes.ReadExactly(start, 2) || start[0] != 0xFF || start[1] != 0xD8) return 1;
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    const int marker = NextMarker(bytes);
    // No Exif block before the first scan or the end: none at all.
    if (marker == 0 || marker == 0xDA || marker == 0xD9) return 1;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length follows
    unsigned char length[2] = {};
    if (!bytes.ReadExactly(length, 2)) return 1;
    const std::size_t size = static_cast<std::size_t>(length[0] << 8 | length[1]);
    if (size < 2 || static_cast<std::int64_t>(size - 2) > bytes.Remaining()) return 1;
    if (marker == 0xE1 && size > 2) {
      std::vector<unsigned char> block(size - 2);
      if (!bytes.ReadExactly(block.data(), block.size())) return 1;
      // Other APP1 blocks (XMP) are passed over.
      if (const int orientation = ExifOrientation(block); orientation != 0) return orientation;
    } else if (!bytes.Seek(bytes.Position() + static_cast<std::int64_t>(size) - 2)) {
      return 1;
    }
  }
  return 1;
}

int TiffOrientation(CByteSource &bytes, int page) {
  CTiffDirectories directories(bytes);
  return Checked(directories.Field(page, kOrientationTag, 1));
}

}  // namespace kivo::detail
