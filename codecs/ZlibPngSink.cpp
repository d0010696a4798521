// PNG files written by the layer's own encoder on zlib, for the builds
// without libpng (Windows): 8-bit grey, 1-bit grey (0 black, 1 white) and
// 8-bit RGB, unfiltered, in IDAT chunks of up to 64 KiB; the resolution in
// a pHYs chunk.

#include <zlib.h>

#include <cmath>
#include <cstdint>

#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

namespace {

void PutBig32(unsigned char *at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

std::uint32_t PerMetre(double dotsPerInch) { return static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254)); }

class CZlibPngSink : public CFileSink {
 public:
  CZlibPngSink(const std::string &path, const SinkLayout &layout, int bits, const WriteOptions &options)
      : CFileSink(path, layout, options), bits(bits) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.Write(kSignature, sizeof kSignature);
    unsigned char header[13] = {};
    PutBig32(header, static_cast<std::uint32_t>(layout.width));
    PutBig32(header + 4, static_cast<std::uint32_t>(layout.height));
    header[8] = static_cast<unsigned char>(bits);
    header[9] = layout.type == eGray8 ? 0 : 2;  // grey or RGB; compression, filter, interlace 0
    WriteChunk("IHDR", header, sizeof header);
    if (options.resolution.x > 0 && options.resolution.y > 0) {
      unsigned char physical[9] = {};
      PutBig32(physical, PerMetre(options.resolution.x));
      PutBig32(physical + 4, PerMetre(options.resolution.y));
      physical[8] = 1;  // the unit is the metre
      WriteChunk("pHYs", physical, sizeof physical);
    }
    // Binary rows of bytes are runs of equal bytes: run-length matching
    // finds them several times faster than the default search, in smaller
    // files. Packed in bits they are not.
    const int strategy = layout.binary && bits == 8 ? Z_RLE : Z_DEFAULT_STRATEGY;
    started = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, strategy) == Z_OK;
    if (!started) Fail("PNG: cannot start zlib");
    const std::size_t rowBytes = bits == 1 ? (static_cast<std::size_t>(layout.width) + 7) / 8 : RowBytes();
    line.resize(1 + rowBytes);  // the filter byte 0 (none), then the row
    compressed.resize(65536);
  }
  ~CZlibPngSink() override {
    if (started) deflateEnd(&stream);
  }

 protected:
  bool Encode(const unsigned char *row) override {
    if (bits == 1) {
      PackBinaryRow(row, layout.width, false, line.data() + 1);
    } else {
      std::copy(row, row + RowBytes(), line.begin() + 1);
    }
    return Deflate(line.data(), line.size(), Z_NO_FLUSH);
  }

  bool Close() override {
    if (!Deflate(nullptr, 0, Z_FINISH)) return false;
    WriteChunk("IEND", nullptr, 0);
    return file.IsGood();
  }

 private:
  // Compresses the bytes, writing an IDAT chunk whenever the output buffer
  // is full, and at the end what is left.
  bool Deflate(const unsigned char *bytes, std::size_t count, int flush) {
    stream.next_in = const_cast<unsigned char *>(bytes);
    stream.avail_in = static_cast<uInt>(count);
    for (;;) {
      stream.next_out = compressed.data() + pending;
      stream.avail_out = static_cast<uInt>(compressed.size() - pending);
      const int result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) return Fail("PNG: zlib failed");
      pending = compressed.size() - stream.avail_out;
      if (pending == compressed.size() || (flush == Z_FINISH && pending > 0)) {
        WriteChunk("IDAT", compressed.data(), pending);
        pending = 0;
      }
      if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    return file.IsGood();
  }

  void WriteChunk(const char *type, const unsigned char *data, std::size_t count) {
    unsigned char head[8];
    PutBig32(head, static_cast<std::uint32_t>(count));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (count > 0) crc = crc32(crc, data, static_cast<uInt>(count));
    unsigned char tail[4];
    PutBig32(tail, static_cast<std::uint32_t>(crc));
    file.Write(head, sizeof head);
    if (count > 0) file.Write(data, count);
    file.Write(tail, sizeof tail);
  }

  int bits;
  z_stream stream{};
  bool started = false;
  std::vector<unsigned char> line;
  std::vector<unsigned char> compressed;
  std::size_t pending = 0;
};

}  // namespace

std::unique_ptr<CFileSink> OpenPngSink(const std::string &path, const SinkLayout &layout, int bits,
                                       const WriteOptions &options) {
  return std::make_unique<CZlibPngSink>(path, layout, bits, options);
}

}  // namespace kivo::detail
