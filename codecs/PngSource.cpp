// PNG files of every colour type and depth through libpng: 1- to 8-bit
// grey and palettes expanded to 8 bits, 16-bit samples scaled, transparency
// dropped (as the toolkit's BMP reader drops a fourth byte). A palette of
// greys gives a grey image, as a grey BMP palette does.

#include <csetjmp>
#include <cstring>
#include <vector>

#include "kivo/codecs/detail/PngMessages.h"
#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

void ReadFromSource(png_structp png, png_bytep bytes, png_size_t count) {
  auto *source = static_cast<CByteSource *>(png_get_io_ptr(png));
  if (!source->ReadExactly(bytes, count)) png_error(png, "file cut short");
}

bool HasGreyPalette(png_structp png, png_infop info) {
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) == 0) return false;
  for (int i = 0; i < count; ++i) {
    if (entries[i].red != entries[i].green || entries[i].green != entries[i].blue) return false;
  }
  return true;
}

std::uint32_t BigEndian32(const unsigned char *b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

class CPngSource : public CRowSource {
 public:
  explicit CPngSource(ByteSourcePointer bytes) : bytes(std::move(bytes)) {}
  ~CPngSource() override { png_destroy_read_struct(&png, &info, nullptr); }

  // Nothing with a destructor is made in the frames below a setjmp: a jump
  // back there skips none.
  std::string Open(const ReadOptions &options) {
    // The size is checked on the header chunk's bytes, before libpng reads
    // any chunk after it.
    unsigned char header[24];
    if (bytes->ReadExactly(header, sizeof header) && std::memcmp(header + 12, "IHDR", 4) == 0) {
      const std::string refusal = StreamRefusal(BigEndian32(header + 16), BigEndian32(header + 20), options, false, 8);
      if (!refusal.empty()) return "PNG: " + refusal;
    }
    bytes->Seek(0);
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, KeepPngErrorAndJump, IgnorePngWarning);
    info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) return "PNG: out of memory";
    if (setjmp(png_jmpbuf(png))) return failure;
    png_set_read_fn(png, bytes.get(), ReadFromSource);
    // The pixel limit, not libpng's own default limits, decides.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // libpng holds a text or profile chunk whole at its claimed length
    // (up to 2 GB); the reader uses none of them, so they are skipped.
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, 5);
    png_read_info(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    failure = StreamRefusal(png_get_image_width(png, info), png_get_image_height(png, info), options, interlaced,
                            png_get_channels(png, info) == 1 ? 1 : 3);
    if (!failure.empty()) return "PNG: " + failure;
    RequestEightBits();
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout.width = static_cast<int>(png_get_image_width(png, info));
    layout.height = static_cast<int>(png_get_image_height(png, info));
    const bool greyFile = png_get_channels(png, info) == 1;
    layout.type = greyFile || greyPalette ? eGray8 : eRGB24Interleaved;
    png_uint_32 perX = 0, perY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &perX, &perY, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
      layout.resolution = {DotsPerInchOfPerMetre(perX), DotsPerInchOfPerMetre(perY)};
    }
    fileRow.resize(png_get_rowbytes(png, info));
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    if (!failure.empty()) return false;
    if (passes > 1) return ReadInterlacedRow(row);
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_row(png, fileRow.data(), nullptr);
    Deliver(fileRow.data(), row);
    return true;
  }

 private:
  void RequestEightBits() {
    const png_byte colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
      greyPalette = HasGreyPalette(png, info);
      png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_strip_alpha(png);
  }

  // An interlaced file gives its first row only after every pass: the whole
  // picture is decoded at the first row.
  bool ReadInterlacedRow(unsigned char *row) {
    if (next >= layout.height) {
      failure = "PNG: no row after the last";
      return false;
    }
    const std::size_t rowBytes = fileRow.size();
    if (picture.empty()) {
      picture.resize(rowBytes * static_cast<std::size_t>(layout.height));
      rows.resize(static_cast<std::size_t>(layout.height));
      for (int y = 0; y < layout.height; ++y) rows[y] = picture.data() + rowBytes * static_cast<std::size_t>(y);
      if (setjmp(png_jmpbuf(png))) return false;
      png_read_image(png, rows.data());
    }
    Deliver(rows[static_cast<std::size_t>(next++)], row);
    return true;
  }

  void Deliver(const unsigned char *decoded, unsigned char *row) const {
    if (!greyPalette) {
      std::copy(decoded, decoded + fileRow.size(), row);
      return;
    }
    for (int x = 0; x < layout.width; ++x) row[x] = decoded[3 * x];
  }

  ByteSourcePointer bytes;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int passes = 1;
  bool greyPalette = false;
  int next = 0;
  std::vector<unsigned char> fileRow;
  std::vector<unsigned char> picture;
  std::vector<png_bytep> rows;
};

}  // namespace

std::unique_ptr<CRowSource> OpenPngSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenReader<CPngSource>(std::move(bytes), options, failure);
}

}  // namespace kivo::detail
