// PNG files: 8-bit grey, 1-bit grey (0 black, 1 white) for binary rows,
// 8-bit RGB for colour; the resolution in a pHYs chunk.

#include <zlib.h>

#include <cmath>
#include <csetjmp>

#include "kivo/codecs/detail/PngMessages.h"
#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

namespace {

void WriteToAtomicFile(png_structp png, png_bytep bytes, png_size_t count) {
  auto *file = static_cast<CAtomicFile *>(png_get_io_ptr(png));
  if (!file->Write(bytes, count)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

png_uint_32 PerMetre(double dotsPerInch) { return static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254)); }

class CPngSink : public CFileSink {
 public:
  CPngSink(const std::string &path, const SinkLayout &layout, int bits, const WriteOptions &options)
      : CFileSink(path, layout, options), bits(bits) {
    Start();
  }
  ~CPngSink() override { png_destroy_write_struct(&png, &info); }

  // Nothing with a destructor is made in the frames below a setjmp.
  // Writes the header; a failure is kept for OpenRowSink to report.
  bool Start() {
    if (!failure.empty()) return false;
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, KeepPngErrorAndJump, IgnorePngWarning);
    info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) return Fail("PNG: out of memory");
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &file, WriteToAtomicFile, FlushNothing);
    const int colourType = layout.type == eGray8 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), bits,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.resolution.x > 0 && options.resolution.y > 0) {
      png_set_pHYs(png, info, PerMetre(options.resolution.x), PerMetre(options.resolution.y), PNG_RESOLUTION_METER);
    }
    // Binary pictures compress best unfiltered, and fastest. In bytes they
    // are runs of 0 and 255, which run-length matching finds several times
    // faster than the default search, in smaller files; packed in bits they
    // are not, and the default search also finds the rows above.
    if (layout.binary) {
      png_set_filter(png, 0, PNG_FILTER_NONE);
      if (bits == 8) png_set_compression_strategy(png, Z_RLE);
    }
    png_write_info(png, info);
    if (bits == 1) packed.resize((static_cast<std::size_t>(layout.width) + 7) / 8);
    return true;
  }

 protected:
  bool Encode(const unsigned char *row) override {
    if (setjmp(png_jmpbuf(png))) return false;
    if (bits == 1) {
      PackBinaryRow(row, layout.width, false, packed.data());
      png_write_row(png, packed.data());
    } else {
      png_write_row(png, row);
    }
    return true;
  }

  bool Close() override {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return true;
  }

 private:
  int bits;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<unsigned char> packed;
};

}  // namespace

std::unique_ptr<CFileSink> OpenPngSink(const std::string &path, const SinkLayout &layout, int bits,
                                       const WriteOptions &options) {
  return std::make_unique<CPngSink>(path, layout, bits, options);
}

}  // namespace kivo::detail
