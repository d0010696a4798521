// TIFF files written by the layer's own code, for the builds without
// libtiff (Windows): one page, one strip, little-endian, no predictor.
// Binary rows give 1-bit WhiteIsZero files, CCITT G4 (CcittG4Encoder) by
// default; grey and colour rows 8-bit files, LZW (TiffLzwEncoder) by
// default; Deflate (zlib) and no compression when asked for. The strip is built in
// memory, then header, strip and directory go to the atomic file.

#include <zlib.h>

#include <cstdint>

#include "kivo/codecs/detail/CcittG4Encoder.h"
#include "kivo/codecs/detail/TiffLzwEncoder.h"
#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

namespace {

// Rows are compressed one at a time into a single in-memory strip, and nothing reaches the file
// until Close. The header holds the directory's offset, which depends on the strip's final size,
// so Close first ends the running encoder and only then writes the file front to back. The
// compression settled in the constructor steers Encode, Close and CompressionTag alike; a new
// method has to be added to all of them.
constexpr std::uint16_t kShort = 3, kLong = 4, kRational = 5;

// Least significant byte first, whatever the machine's own order: 300 in 2 bytes gives 44, 1.
void PutLittle(std::vector<unsigned char> &out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

class COwnTiffSink : public CFileSink {
 public:
  COwnTiffSink(const std::string &path, const SinkLayout &layout, int bits, const WriteOptions &options)
      : CFileSink(path, layout, options), bits(bits), g4(layout.width) {
    compression = options.tiffCompression;
    // The default is resolved once here, so the later comparisons and CompressionTag work on the
    // actual method.
    if (compression == TiffCompression::eDefault) {
      compression = bits == 1 ? TiffCompression::eG4 : TiffCompression::eLzw;
    }
    if (compression == TiffCompression::eDeflate && deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
      Fail("TIFF: cannot start zlib");
    }
    deflating = compression == TiffCompression::eDeflate && failure.empty();
    // For 8-bit rows the contents of line are never used, only its size, which is the byte count
    // Encode passes on. A binary row of 10 pixels packs into (10 + 7) / 8 = 2 bytes.
    line.resize(bits == 1 ? (static_cast<std::size_t>(layout.width) + 7) / 8 : static_cast<std::size_t>(RowBytes()));
  }
  ~COwnTiffSink() override {
    if (deflating) deflateEnd(&stream);
  }

 protected:
  bool Encode(const unsigned char *row) override {
    if (compression == TiffCompression::eG4) {
      g4.EncodeRow(row, strip);
      return true;
    }
    const unsigned char *bytes = row;
    if (bits == 1) {
      // The flag makes black the 1 bits, matching the photometric value 0 (WhiteIsZero) that
      // Directory writes for 1-bit files.
      PackBinaryRow(row, layout.width, true, line.data());
      bytes = line.data();
    }
    if (compression == TiffCompression::eLzw) {
      lzw.Encode(bytes, line.size(), strip);
      return true;
    }
    if (!deflating) {
      strip.insert(strip.end(), bytes, bytes + line.size());
      return true;
    }
    return Deflate(bytes, line.size(), Z_NO_FLUSH);
  }

  bool Close() override {
    // Encoders may still hold back pending bits or rows; they must be flushed before strip.size()
    // is used for the offset and the byte count.
    if (compression == TiffCompression::eG4) g4.Finish(strip);
    if (compression == TiffCompression::eLzw) lzw.Finish(strip);
    if (deflating && !Deflate(nullptr, 0, Z_FINISH)) return false;
    std::vector<unsigned char> head = {'I', 'I', 42, 0};
    const std::uint32_t stripAt = 8;
    // TIFF wants the directory on an even offset. A strip of 5 bytes gives (8 + 5 + 1) / 2 * 2 =
    // 14, one of 6 bytes also 14; the odd one gets the padding byte written below, so offset and
    // file position agree.
    const std::uint32_t directoryAt = (stripAt + static_cast<std::uint32_t>(strip.size()) + 1) / 2 * 2;
    PutLittle(head, directoryAt, 4);
    file.Write(head.data(), head.size());
    file.Write(strip.data(), strip.size());
    if (strip.size() % 2 != 0) file.Write("", 1);
    const std::vector<unsigned char> directory = Directory(directoryAt, stripAt);
    return file.Write(directory.data(), directory.size());
  }

 private:
  // Appends what zlib yields to the strip, 16384 bytes at a time. Without a flush, a buffer left
  // partly empty means the input is used up; when finishing, only Z_STREAM_END means that the
  // trailer is out. Z_BUF_ERROR is not a failure: it comes when the previous round filled the
  // buffer exactly and nothing was left to do.
  bool Deflate(const unsigned char *bytes, std::size_t count, int flush) {
    unsigned char out[16384];
    stream.next_in = const_cast<unsigned char *>(bytes);
    stream.avail_in = static_cast<uInt>(count);
    int result = Z_OK;
    do {
      stream.next_out = out;
      stream.avail_out = sizeof out;
      result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) return Fail("TIFF: zlib failed");
      strip.insert(strip.end(), out, out + (sizeof out - stream.avail_out));
    } while (flush == Z_FINISH ? result != Z_STREAM_END : stream.avail_out == 0);
    return true;
  }

  // The image file directory, its entries in tag order, then the values
  // that do not fit in an entry.
  std::vector<unsigned char> Directory(std::uint32_t at, std::uint32_t stripAt) const {
    const bool grey = layout.type == eGray8;
    const bool resolution = options.resolution.x > 0 && options.resolution.y > 0;
    struct Entry {
      std::uint16_t tag, type;
      std::uint32_t count, value;
    };
    std::vector<Entry> entries = {
        {256, kLong, 1, static_cast<std::uint32_t>(layout.width)},
        {257, kLong, 1, static_cast<std::uint32_t>(layout.height)},
        {258, kShort, grey ? 1u : 3u, static_cast<std::uint32_t>(bits)},
        {259, kShort, 1, CompressionTag()},
        {262, kShort, 1,
         bits == 1 ? 0u
         : grey    ? 1u
                   : 2u},
        {273, kLong, 1, stripAt},
        {277, kShort, 1, grey ? 1u : 3u},
        {278, kLong, 1, static_cast<std::uint32_t>(layout.height)},
        {279, kLong, 1, static_cast<std::uint32_t>(strip.size())},
    };
    if (resolution) {
      // The zero is replaced in the loop below by the offset of the rational in the tail.
      entries.push_back({282, kRational, 1, 0});
      entries.push_back({283, kRational, 1, 0});
    }
    entries.push_back({284, kShort, 1, 1});
    if (resolution) entries.push_back({296, kShort, 1, 2});
    // Values outside the entries: three bits per sample, two rationals.
    std::uint32_t extra = at + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    // With resolution there are 13 entries, so the tail starts 2 + 12 * 13 + 4 = 162 bytes after
    // the directory's start. In a colour file the bit depths take 6 bytes there, and the two
    // rationals follow at 168 and 176.
    std::vector<unsigned char> tail;
    std::vector<unsigned char> out;
    PutLittle(out, static_cast<std::uint32_t>(entries.size()), 2);
    for (Entry entry : entries) {
      if (entry.tag == 258 && !grey) {
        entry.value = extra + static_cast<std::uint32_t>(tail.size());
        for (int i = 0; i < 3; ++i) PutLittle(tail, 8, 2);
      } else if (entry.type == kRational) {
        entry.value = extra + static_cast<std::uint32_t>(tail.size());
        const double dpi = entry.tag == 282 ? options.resolution.x : options.resolution.y;
        // Two decimals are kept: 72.009 dpi is stored as 7201 / 100.
        PutLittle(tail, static_cast<std::uint32_t>(dpi * 100 + 0.5), 4);
        PutLittle(tail, 100, 4);
      }
      PutLittle(out, entry.tag, 2);
      PutLittle(out, entry.type, 2);
      PutLittle(out, entry.count, 4);
      // A single short fills the first two bytes of the 4-byte value field and is padded with
      // zeros; longs and offsets take all four.
      PutLittle(out, entry.value, entry.type == kShort && entry.count == 1 ? 2 : 4);
      if (entry.type == kShort && entry.count == 1) PutLittle(out, 0, 2);
    }
    PutLittle(out, 0, 4);  // no next page
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }

  std::uint32_t CompressionTag() const {
    switch (compression) {
      case TiffCompression::eG4:
        return 4;
      case TiffCompression::eLzw:
        return 5;
      case TiffCompression::eDeflate:
        return 8;
      default:
        return 1;
    }
  }

  int bits;
  TiffCompression compression;
  CG4Encoder g4;
  CLzwEncoder lzw;
  z_stream stream{};
  bool deflating = false;
  std::vector<unsigned char> line;
  // The whole compressed picture, held until Close writes it.
  std::vector<unsigned char> strip;
};

}  // namespace

std::unique_ptr<CFileSink> OpenOwnTiffSink(const std::string &path, const SinkLayout &layout, int bits,
                                           const WriteOptions &options) {
  return std::make_unique<COwnTiffSink>(path, layout, bits, options);
}

}  // namespace kivo::detail
