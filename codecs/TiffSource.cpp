// TIFF files through libtiff: strips or tiles, 1 to 16 bits, grey (either
// photometric), palette and RGB with any extra samples, and every
// compression libtiff decodes (LZW, Deflate, PackBits, CCITT G3/G4, JPEG).
// Other layouts (separate planes, YCbCr, CMYK, Lab) go through libtiff's
// RGBA conversion. One page is read: the first unless another is asked for.

#include <algorithm>
#include <cstring>
#include <vector>

#include "kivo/codecs/detail/Readers.h"
#include "kivo/codecs/detail/TiffStreams.h"

namespace kivo::detail {

namespace {

constexpr int kMaxSamples = 8;

template <class T>
T FieldOr(TIFF *tiff, ttag_t tag, T fallback) {
  T value{};
  return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : fallback;
}

class CTiffSource : public CRowSource {
 public:
  explicit CTiffSource(ByteSourcePointer bytes) : bytes(std::move(bytes)) {}
  ~CTiffSource() override {
    if (tiff != nullptr) TIFFClose(tiff);
  }

  std::string Open(const ReadOptions &options) {
    maxAllocation = DecoderMemoryLimit(options);
    tiff = OpenTiffReader(*bytes, errors, maxAllocation);
    if (tiff == nullptr) return errors.empty() ? "TIFF: not a TIFF file" : errors;
    layout.pageCount = TIFFNumberOfDirectories(tiff);
    if (options.page < 0 || options.page >= layout.pageCount) {
      return "TIFF: no page " + std::to_string(options.page + 1) + " (the file has " +
             std::to_string(layout.pageCount) + ")";
    }
    if (options.page > 0 && TIFFSetDirectory(tiff, static_cast<tdir_t>(options.page)) != 1) return Errors();
    const std::uint32_t width = FieldOr<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH, 0);
    const std::uint32_t height = FieldOr<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH, 0);
    if (std::string refusal = StreamRefusal(width, height, options, false, 8); !refusal.empty())
      return "TIFF: " + refusal;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    ReadResolution();
    ChooseDecoding();
    // Every sample is decoded, so many of them per pixel would cost far
    // more than the pixel limit allows for; real files have at most a few.
    if (samples < 1 || samples > kMaxSamples) {
      return "TIFF: " + std::to_string(samples) + " samples per pixel are not supported (at most " +
             std::to_string(kMaxSamples) + ")";
    }
    // Pages that libtiff converts are decoded whole, 4 bytes a pixel.
    if (std::string refusal = StreamRefusal(width, height, options, !direct, 4); !refusal.empty())
      return "TIFF: " + refusal;
    if (std::string refusal = StripRefusal(options); !refusal.empty()) return "TIFF: " + refusal;
    if (direct) return PrepareDirect();
    char message[1024] = {};
    if (TIFFRGBAImageOK(tiff, message) != 1) return std::string("TIFF: ") + message;
    layout.type = eRGB24Interleaved;
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    if (!failure.empty()) return false;
    if (next >= layout.height) {
      failure = "TIFF: no row after the last";
      return false;
    }
    const bool ok = direct ? ReadDirectRow(row) : ReadConvertedRow(row);
    if (!ok) failure = Errors();
    ++next;
    return ok;
  }

 private:
  // libtiff holds a whole strip's compressed bytes while it decodes its rows.
  std::string StripRefusal(const ReadOptions &options) const {
    if (options.memoryBudget <= 0 || TIFFIsTiled(tiff)) return {};
    std::uint64_t *counts = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) != 1 || counts == nullptr) return {};
    std::uint64_t largest = 0;
    for (std::uint32_t s = 0; s < TIFFNumberOfStrips(tiff); ++s) largest = std::max(largest, counts[s]);
    if (largest <= static_cast<std::uint64_t>(options.memoryBudget)) return {};
    return "a strip of " + std::to_string(largest >> 20) + " MB does not fit in the memory budget of " +
           std::to_string(options.memoryBudget >> 20) + " MB";
  }

  std::string Errors() const { return errors.empty() ? "TIFF: damaged file" : errors; }

  void ReadResolution() {
    const float x = FieldOr<float>(tiff, TIFFTAG_XRESOLUTION, 0.0f);
    const float y = FieldOr<float>(tiff, TIFFTAG_YRESOLUTION, 0.0f);
    const std::uint16_t unit = FieldOr<std::uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (!(x > 0 && y > 0)) return;
    if (unit == RESUNIT_INCH) layout.resolution = {x, y};
    if (unit == RESUNIT_CENTIMETER) layout.resolution = {DotsPerInchOfPerCentimetre(x), DotsPerInchOfPerCentimetre(y)};
  }

  // Plain layouts are unpacked here, row by row; the rest is converted by
  // libtiff.
  void ChooseDecoding() {
    bits = FieldOr<std::uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    samples = FieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    photometric = FieldOr<std::uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    const std::uint16_t planar = FieldOr<std::uint16_t>(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const std::uint16_t format = FieldOr<std::uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    const bool plainSamples = (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) &&
                              format == SAMPLEFORMAT_UINT && (planar == PLANARCONFIG_CONTIG || samples == 1);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool palette = photometric == PHOTOMETRIC_PALETTE && bits <= 8 && samples == 1 && ReadPalette();
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples >= 3 && bits >= 8;
    direct = plainSamples && samples >= 1 && (grey || palette || rgb);
    layout.type = (grey || (palette && colourTable.IsGrey())) ? eGray8 : eRGB24Interleaved;
  }

  bool ReadPalette() {
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) return false;
    colourTable.count = 1 << bits;
    // Some writers store 8-bit values in the 16-bit table.
    bool eightBit = true;
    for (int i = 0; i < colourTable.count; ++i) eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const std::uint32_t maximum = eightBit ? 255 : 65535;
    for (int i = 0; i < colourTable.count; ++i) {
      colourTable.colours[i] = {ScaleToByte(red[i], maximum), ScaleToByte(green[i], maximum),
                                ScaleToByte(blue[i], maximum)};
    }
    return true;
  }

  std::string PrepareDirect() {
    if (TIFFIsTiled(tiff)) {
      tileWidth = FieldOr<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH, 0);
      tileHeight = FieldOr<std::uint32_t>(tiff, TIFFTAG_TILELENGTH, 0);
      const tmsize_t tileBytes = TIFFTileSize(tiff);
      if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0) return Errors();
      tilesAcross = (static_cast<std::uint32_t>(layout.width) + tileWidth - 1) / tileWidth;
      tileRowBytes = static_cast<std::size_t>(TIFFTileRowSize(tiff));
      // A band of tiles may hold more rows than the page, never more than
      // the allocation limit.
      if (tileBytes > maxAllocation / tilesAcross) return "TIFF: tiles too large";
      tile.resize(static_cast<std::size_t>(tileBytes));
      band.resize(tileRowBytes * tilesAcross * tileHeight);
    } else {
      const tmsize_t rowBytes = TIFFScanlineSize(tiff);
      if (rowBytes <= 0) return Errors();
      raw.resize(static_cast<std::size_t>(rowBytes));
    }
    sampleBuffer.resize(static_cast<std::size_t>(layout.width) * samples);
    return {};
  }

  bool ReadDirectRow(unsigned char *row) {
    const unsigned char *packed = nullptr;
    if (tileWidth == 0) {
      if (TIFFReadScanline(tiff, raw.data(), static_cast<std::uint32_t>(next), 0) != 1) return false;
      packed = raw.data();
    } else {
      const std::uint32_t inBand = static_cast<std::uint32_t>(next) % tileHeight;
      if (inBand == 0 && !ReadBand(static_cast<std::uint32_t>(next))) return false;
      packed = band.data() + inBand * tileRowBytes * tilesAcross;
    }
    Unpack(packed, row);
    return true;
  }

  // One row of tiles, laid side by side: tile widths are multiples of 16, so
  // the rows of neighbouring tiles join on byte boundaries.
  bool ReadBand(std::uint32_t top) {
    for (std::uint32_t across = 0; across < tilesAcross; ++across) {
      if (TIFFReadTile(tiff, tile.data(), across * tileWidth, top, 0, 0) < 0) return false;
      for (std::uint32_t y = 0; y < tileHeight; ++y) {
        std::copy_n(tile.data() + y * tileRowBytes, tileRowBytes,
                    band.data() + (y * tilesAcross + across) * tileRowBytes);
      }
    }
    return true;
  }

  void Unpack(const unsigned char *packed, unsigned char *row) {
    const int count = layout.width * samples;
    unsigned char *values = sampleBuffer.data();
    if (bits < 8) {
      UnpackSamples(packed, bits, count, values);
    } else if (bits == 8) {
      std::copy_n(packed, count, values);
    } else {
      std::uint16_t sample = 0;
      for (int i = 0; i < count; ++i) {
        std::memcpy(&sample, packed + 2 * i, 2);
        values[i] = ScaleToByte(sample, 65535);
      }
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
      std::vector<unsigned char> &indices = sampleBuffer;
      colourTable.Apply(indices.data(), layout.width, layout.type == eGray8, row);
      return;
    }
    const std::uint32_t maximum = bits < 8 ? (1u << bits) - 1 : 255;
    const bool invert = photometric == PHOTOMETRIC_MINISWHITE;
    const int channels = layout.type == eGray8 ? 1 : 3;
    for (int x = 0; x < layout.width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const unsigned char value = ScaleToByte(values[x * samples + c], maximum);
        row[x * channels + c] = invert ? static_cast<unsigned char>(255 - value) : value;
      }
    }
  }

  // The whole page is converted at the first row. libtiff would flip the
  // rows by the page's Orientation field, which is applied after decoding
  // (as for the rows read directly): asking for the page's own orientation
  // keeps them as stored.
  bool ReadConvertedRow(unsigned char *row) {
    if (rgba.empty()) {
      rgba.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
      std::uint16_t stored = FieldOr<std::uint16_t>(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
      if (stored < ORIENTATION_TOPLEFT || stored > ORIENTATION_LEFTBOT) stored = ORIENTATION_TOPLEFT;
      if (TIFFReadRGBAImageOriented(tiff, static_cast<std::uint32_t>(layout.width),
                                    static_cast<std::uint32_t>(layout.height), rgba.data(), stored, 0) != 1) {
        return false;
      }
    }
    const std::uint32_t *pixels = rgba.data() + static_cast<std::size_t>(next) * layout.width;
    for (int x = 0; x < layout.width; ++x) {
      row[3 * x] = static_cast<unsigned char>(TIFFGetR(pixels[x]));
      row[3 * x + 1] = static_cast<unsigned char>(TIFFGetG(pixels[x]));
      row[3 * x + 2] = static_cast<unsigned char>(TIFFGetB(pixels[x]));
    }
    return true;
  }

  ByteSourcePointer bytes;
  std::string errors;
  std::int64_t maxAllocation = 0;
  TIFF *tiff = nullptr;
  bool direct = false;
  int bits = 1;
  int samples = 1;
  int photometric = 0;
  Palette colourTable;
  int next = 0;
  std::vector<unsigned char> raw;
  std::uint32_t tileWidth = 0;
  std::uint32_t tileHeight = 0;
  std::uint32_t tilesAcross = 0;
  std::size_t tileRowBytes = 0;
  std::vector<unsigned char> tile;
  std::vector<unsigned char> band;
  std::vector<unsigned char> sampleBuffer;
  std::vector<std::uint32_t> rgba;
};

}  // namespace

std::unique_ptr<CRowSource> OpenTiffSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenReader<CTiffSource>(std::move(bytes), options, failure);
}

}  // namespace kivo::detail
