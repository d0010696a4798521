// TIFF files of one page, in strips: 1-bit WhiteIsZero (CCITT G4 by
// default) for binary rows, 8-bit grey or RGB (LZW by default) otherwise.
// libtiff writes into memory, since it seeks back to the directory; the
// finished file goes to the atomic file at the end.

#include "kivo/codecs/detail/TiffStreams.h"
#include "kivo/codecs/detail/Writers.h"

namespace kivo::detail {

namespace {

std::uint16_t CompressionTag(TiffCompression compression, int bits) {
  switch (compression) {
    case TiffCompression::eNone:
      return COMPRESSION_NONE;
    case TiffCompression::eLzw:
      return COMPRESSION_LZW;
    case TiffCompression::eDeflate:
      return COMPRESSION_ADOBE_DEFLATE;
    case TiffCompression::eG4:
      return COMPRESSION_CCITTFAX4;
    case TiffCompression::eDefault:
      break;
  }
  return bits == 1 ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW;
}

class CTiffSink : public CFileSink {
 public:
  CTiffSink(const std::string &path, const SinkLayout &layout, int bits, const WriteOptions &options)
      : CFileSink(path, layout, options), bits(bits) {
    Start();
  }
  ~CTiffSink() override {
    if (tiff != nullptr) TIFFClose(tiff);
  }

  // Writes the header; a failure is kept for OpenRowSink to report.
  bool Start() {
    if (!failure.empty()) return false;
    tiff = OpenTiffWriter(memory, errors);
    if (tiff == nullptr) return Fail(errors.empty() ? "TIFF: cannot start the file" : errors);
    const bool grey = layout.type == eGray8;
    const std::uint16_t compression = CompressionTag(options.tiffCompression, bits);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(layout.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(layout.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(grey ? 1 : 3));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 bits == 1 ? PHOTOMETRIC_MINISWHITE
                 : grey    ? PHOTOMETRIC_MINISBLACK
                           : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE) {
      TIFFSetField(tiff, TIFFTAG_PREDICTOR, bits == 1 ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL);
    }
    // G4 pages are usually one strip; other files in strips of about 8 KB.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
                 compression == COMPRESSION_CCITTFAX4 ? static_cast<std::uint32_t>(layout.height)
                                                      : TIFFDefaultStripSize(tiff, 0));
    if (options.resolution.x > 0 && options.resolution.y > 0) {
      TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(options.resolution.x));
      TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(options.resolution.y));
      TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    scratch.resize(bits == 1 ? (static_cast<std::size_t>(layout.width) + 7) / 8 : static_cast<std::size_t>(RowBytes()));
    if (!errors.empty()) return Fail(errors);
    return true;
  }

 protected:
  bool Encode(const unsigned char *row) override {
    // libtiff's predictor works in the buffer it is given: a copy.
    if (bits == 1) {
      PackBinaryRow(row, layout.width, true, scratch.data());
    } else {
      std::copy(row, row + RowBytes(), scratch.begin());
    }
    if (TIFFWriteScanline(tiff, scratch.data(), static_cast<std::uint32_t>(rowsTaken - 1), 0) != 1) {
      return Fail(errors.empty() ? "TIFF: cannot encode a row" : errors);
    }
    return true;
  }

  bool Close() override {
    TIFF *finished = tiff;
    tiff = nullptr;
    TIFFClose(finished);
    if (!errors.empty()) return Fail(errors);
    return file.Write(memory.bytes.data(), memory.bytes.size());
  }

 private:
  int bits;
  std::string errors;
  TiffMemory memory;
  TIFF *tiff = nullptr;
  std::vector<unsigned char> scratch;
};

}  // namespace

std::unique_ptr<CFileSink> OpenTiffSink(const std::string &path, const SinkLayout &layout, int bits,
                                        const WriteOptions &options) {
  return std::make_unique<CTiffSink>(path, layout, bits, options);
}

}  // namespace kivo::detail
