#include "tests/codecs/OrientedFiles.h"

#include <string>

namespace {

class CWriter {
 public:
  explicit CWriter(bool bigEndian) : bigEndian(bigEndian) {}
  void Put(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (bigEndian ? size - 1 - i : i);
      bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  void PutAt(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * (bigEndian ? 3 - i : i)));
  }
  // An entry whose values (type 3 SHORT or 4 LONG) fit in its value field.
  void Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    Put(tag, 2);
    Put(type, 2);
    Put(1, 4);
    Put(value, type == 3 ? 2 : 4);
    if (type == 3) Put(0, 2);
  }
  void EntryAt(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t offset) {
    Put(tag, 2);
    Put(type, 2);
    Put(count, 4);
    Put(offset, 4);
  }
  Bytes bytes;
  bool bigEndian;
};

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

}  // namespace

Bytes ExifTiffStructure(int orientation, bool bigEndian) {
  CWriter out(bigEndian);
  out.bytes = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
  out.Put(42, 2);
  out.Put(8, 4);
  out.Put(2, 2);
  // ImageDescription "ab" in the value field, then the orientation.
  out.Put(0x010E, 2);
  out.Put(2, 2);
  out.Put(3, 4);
  out.bytes.insert(out.bytes.end(), {'a', 'b', 0, 0});
  out.Entry(0x0112, kShort, static_cast<std::uint32_t>(orientation));
  out.Put(0, 4);
  return out.bytes;
}

Bytes WithApp1(const Bytes &jpeg, const Bytes &block) {
  const std::size_t length = block.size() + 2;
  Bytes file(jpeg.begin(), jpeg.begin() + 2);
  file.insert(file.end(), {0xFF, 0xE1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
  file.insert(file.end(), block.begin(), block.end());
  file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
  return file;
}

Bytes WithExifOrientation(const Bytes &jpeg, int orientation, bool bigEndian) {
  Bytes block = {'E', 'x', 'i', 'f', 0, 0};
  const Bytes tiff = ExifTiffStructure(orientation, bigEndian);
  block.insert(block.end(), tiff.begin(), tiff.end());
  return WithApp1(jpeg, block);
}

Bytes UncompressedTiff(const std::vector<TiffPage> &pages) {
  CWriter out(false);
  out.bytes = {'I', 'I'};
  out.Put(42, 2);
  std::size_t nextLink = out.bytes.size();
  out.Put(0, 4);
  for (const TiffPage &page : pages) {
    const CRasterImage &image = *page.image;
    const bool colour = image.type != eGray8;
    const std::uint32_t samples = colour ? 3 : 1;
    const std::uint32_t width = static_cast<std::uint32_t>(image.width);
    const std::uint32_t height = static_cast<std::uint32_t>(image.height);
    const std::uint32_t planeBytes = width * height;
    const bool planes = colour && page.separatePlanes;
    // The pixels, then the arrays of three values.
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(out.bytes.size());
    if (planes) {
      for (std::uint32_t c = 0; c < 3; ++c) {
        for (std::uint32_t i = 0; i < planeBytes; ++i) out.bytes.push_back(image.pixels[3 * i + c]);
      }
    } else {
      out.bytes.insert(out.bytes.end(), image.pixels, image.pixels + planeBytes * samples);
    }
    if (out.bytes.size() % 2 != 0) out.bytes.push_back(0);
    const std::uint32_t bitsAt = static_cast<std::uint32_t>(out.bytes.size());
    for (int c = 0; c < 3; ++c) out.Put(8, 2);
    const std::uint32_t offsetsAt = static_cast<std::uint32_t>(out.bytes.size());
    for (std::uint32_t c = 0; c < 3; ++c) out.Put(pixelsAt + c * planeBytes, 4);
    const std::uint32_t countsAt = static_cast<std::uint32_t>(out.bytes.size());
    for (int c = 0; c < 3; ++c) out.Put(planeBytes, 4);

    out.PutAt(nextLink, static_cast<std::uint32_t>(out.bytes.size()));
    const int entries = 10 + (page.orientation != 0 ? 1 : 0);
    out.Put(static_cast<std::uint64_t>(entries), 2);
    out.Entry(256, kLong, width);
    out.Entry(257, kLong, height);
    if (colour) {
      out.EntryAt(258, kShort, 3, bitsAt);
    } else {
      out.Entry(258, kShort, 8);
    }
    out.Entry(259, kShort, 1);
    out.Entry(262, kShort, colour ? 2 : 1);
    if (planes) {
      out.EntryAt(273, kLong, 3, offsetsAt);
    } else {
      out.Entry(273, kLong, pixelsAt);
    }
    if (page.orientation != 0) out.Entry(274, kShort, static_cast<std::uint32_t>(page.orientation));
    out.Entry(277, kShort, samples);
    out.Entry(278, kLong, height);
    if (planes) {
      out.EntryAt(279, kLong, 3, countsAt);
    } else {
      out.Entry(279, kLong, planeBytes * samples);
    }
    out.Entry(284, kShort, planes ? 2 : 1);
    nextLink = out.bytes.size();
    out.Put(0, 4);
  }
  return out.bytes;
}
