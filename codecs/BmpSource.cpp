// BMP files: an information header of 40 bytes or more, 1, 4, 8, 24 or 32
// bits per pixel, uncompressed rows bottom-up or top-down. The colour table
// of 1- to 8-bit files is applied; a table of greys gives a grey image.

#include <vector>

#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

// The 14-byte file header plus the smallest information header read here, 40 bytes. Every field
// Open uses lies inside these 54 bytes, so a single read serves them all.
constexpr int kHeaderBytes = 54;
constexpr int kFileHeaderBytes = 14;

// BMP numbers are little-endian. Putting them together byte by byte gives the same value on any
// host and needs no alignment of b.
std::uint32_t U16(const unsigned char *b) { return b[0] | (std::uint32_t{b[1]} << 8); }
std::uint32_t U32(const unsigned char *b) { return U16(b) | (U16(b + 2) << 16); }

std::string CompressionRefusal(std::uint32_t compression) {
  switch (compression) {
    case 1:
      return "compressed BMP (RLE8) is not supported";
    case 2:
      return "compressed BMP (RLE4) is not supported";
    case 3:
    case 6:
      return "BMP with bit fields is not supported";
    default:
      return "compressed BMP (type " + std::to_string(compression) + ") is not supported";
  }
}

// Open has to succeed before ReadRow is called: it sets the bit depth, the stride, the start of
// the rows and the buffers that ReadRow relies on without checking.
class CBmpSource : public CRowSource {
 public:
  CBmpSource(ByteSourcePointer bytes) : bytes(std::move(bytes)) {}

  std::string Open(const ReadOptions &options) {
    unsigned char header[kHeaderBytes];
    if (!bytes->ReadExactly(header, kHeaderBytes)) return "not a BMP file the toolkit reads (cut short)";
    if (header[0] != 'B' || header[1] != 'M') return "not a BMP file";
    const std::uint32_t infoBytes = U32(header + 14);
    bits = static_cast<int>(U16(header + 28));
    const std::uint32_t compression = U32(header + 30);
    if (compression != 0) return CompressionRefusal(compression);
    // Later steps depend on this list: ReadPalette shifts by bits, and ReadRow takes bits / 8 as
    // the pixel size for anything above 8.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
      return "BMP with " + std::to_string(bits) + " bits per pixel is not supported";
    }
    // The cast to 32 signed bits brings out a negative height, which marks a top-down file.
    // Widening to 64 bits before the sign is changed lets even -2147483648 be negated without
    // overflow.
    const std::int64_t width = static_cast<std::int32_t>(U32(header + 18));
    const std::int64_t signedHeight = static_cast<std::int32_t>(U32(header + 22));
    topDown = signedHeight < 0;
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    if (std::string refusal = StreamRefusal(width, height, options, false, 3); !refusal.empty()) return refusal;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.resolution = {DotsPerInchOfPerMetre(static_cast<std::int32_t>(U32(header + 38))),
                         DotsPerInchOfPerMetre(static_cast<std::int32_t>(U32(header + 42)))};
    // One negative axis discards both values, so that no half-valid resolution is passed on.
    if (layout.resolution.x < 0 || layout.resolution.y < 0) layout.resolution = {};
    // File rows are padded to whole groups of 4 bytes. A 24-bit row of 3 pixels has 72 bits: (72 +
    // 31) / 32 * 4 = 12 bytes, 9 of them pixels.
    stride = (width * bits + 31) / 32 * 4;

    const std::uint32_t dataOffset = U32(header + 10);
    if (bits <= 8 && !ReadPalette(infoBytes, dataOffset, U32(header + 46))) return "BMP colour table cut short";
    // The type can be settled only once the palette is read. ReadRow later uses it to choose
    // between one and three bytes per pixel.
    layout.type = bits <= 8 && palette.IsGrey() ? eGray8 : eRGB24Interleaved;
    // As the toolkit's reader: an offset inside the header cannot be meant,
    // and the rows then follow the header (and a full table).
    dataStart = dataOffset >= kHeaderBytes ? dataOffset : kHeaderBytes + (bits <= 8 ? 1024 : 0);
    // The start is compared first, so the subtraction on the right cannot go below zero. Missing
    // rows are thus reported at opening and not halfway through the image.
    if (dataStart > bytes->Size() || stride * height > bytes->Size() - dataStart) {
      return "not a BMP file the toolkit reads (cut short)";
    }
    fileRow.resize(static_cast<std::size_t>(stride));
    indices.resize(bits <= 8 ? static_cast<std::size_t>(width) : 0);
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    // Rows are handed out from the top. In a bottom-up file of 100 rows the first call reads file
    // row 99 and the last one file row 0.
    const std::int64_t fileRowIndex = topDown ? next : layout.height - 1 - next;
    ++next;
    if (!bytes->Seek(dataStart + fileRowIndex * stride) || !bytes->ReadExactly(fileRow.data(), fileRow.size())) {
      failure = "BMP cut short";
      return false;
    }
    if (bits <= 8) {
      if (bits == 8) {
        std::copy(fileRow.begin(), fileRow.begin() + layout.width, indices.begin());
      } else {
        UnpackSamples(fileRow.data(), bits, layout.width, indices.data());
      }
      palette.Apply(indices.data(), layout.width, layout.type == eGray8, row);
      return true;
    }
    // Step is 3 or 4 bytes. The file stores blue, green, red, so the order is turned round for the
    // RGB output; the fourth byte of a 32-bit pixel is ignored.
    const int step = bits / 8;
    for (int x = 0; x < layout.width; ++x) {
      const unsigned char *pixel = fileRow.data() + static_cast<std::size_t>(x) * step;
      row[3 * x] = pixel[2];
      row[3 * x + 1] = pixel[1];
      row[3 * x + 2] = pixel[0];
    }
    return true;
  }

 private:
  // The table lies after the information header. Its length is the
  // header's count of colours (all 2^bits when 0), as far as the data
  // offset leaves room; a file without any table is read as greys, as the
  // toolkit's reader reads it.
  bool ReadPalette(std::uint32_t infoBytes, std::uint32_t dataOffset, std::uint32_t coloursUsed) {
    const std::int64_t tableStart =
        infoBytes < 40 || dataOffset < kHeaderBytes ? kHeaderBytes : kFileHeaderBytes + std::int64_t{infoBytes};
    // A count above 2^bits is cut to 2^bits, which keeps entries at 256 or fewer and within the
    // 1024 bytes of table below.
    std::int64_t entries = coloursUsed == 0 || coloursUsed > (1u << bits) ? (1 << bits) : coloursUsed;
    // With a 40-byte information header and rows at offset 118, there is room for (118 - 54) / 4 =
    // 16 colours. A data offset before the table's start gives zero or less, which leads to the
    // grey ramp.
    if (dataOffset >= kHeaderBytes) entries = std::min<std::int64_t>(entries, (dataOffset - tableStart) / 4);
    if (entries <= 0) {
      palette.count = 256;
      for (int i = 0; i < 256; ++i)
        palette.colours[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i),
                              static_cast<unsigned char>(i)};
      return true;
    }
    unsigned char table[1024];
    if (!bytes->Seek(tableStart) || !bytes->ReadExactly(table, static_cast<std::size_t>(4 * entries))) return false;
    palette.count = static_cast<int>(entries);
    // A table entry takes four bytes: blue, green, red and one that is not used.
    for (int i = 0; i < palette.count; ++i) palette.colours[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i]};
    return true;
  }

  ByteSourcePointer bytes;
  int bits = 0;
  bool topDown = false;
  // Bytes from one file row to the next, padding included.
  std::int64_t stride = 0;
  std::int64_t dataStart = 0;
  // The number of rows asked for so far, counted from the top of the image whichever way the file
  // stores them.
  std::int64_t next = 0;
  Palette palette;
  std::vector<unsigned char> fileRow;
  std::vector<unsigned char> indices;
};

}  // namespace

std::unique_ptr<CRowSource> OpenBmpSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenReader<CBmpSource>(std::move(bytes), options, failure);
}

}  // namespace kivo::detail
