// JPEG files through libjpeg: baseline, progressive and arithmetic coding;
// grey, YCbCr, RGB, CMYK and YCCK. Warnings that every peer ignores (an
// unknown JFIF revision, stray bytes before a marker) are ignored unless
// the reader is strict; any other warning means damaged data and refuses
// the file. The size is checked right after the header, and libjpeg's own
// memory is limited, before any buffer of the picture's size is made.

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "kivo/codecs/detail/Readers.h"

namespace kivo::detail {

namespace {

// libjpeg's error manager, extended by the place to jump back to.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool strict = false;
  char message[JMSG_LENGTH_MAX] = {};
};

void KeepMessage(j_common_ptr info) {
  auto *errors = reinterpret_cast<JpegErrors *>(info->err);
  if (errors->message[0] == '\0') (*info->err->format_message)(info, errors->message);
}

void KeepErrorAndJump(j_common_ptr info) {
  KeepMessage(info);
  std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1);
}

bool IsHarmless(int code) {
  return code == JWRN_JFIF_MAJOR || code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_BOGUS_ICC;
}

// Level -1 is a warning; higher levels are trace messages.
void KeepWarning(j_common_ptr info, int level) {
  auto *errors = reinterpret_cast<JpegErrors *>(info->err);
  if (level < 0 && (errors->strict || !IsHarmless(info->err->msg_code))) KeepMessage(info);
}

// libjpeg's input from a byte source. At the end of the data it is handed
// an end-of-image marker, as libjpeg's own file source does, after a
// warning that refuses the file.
struct SourceManager {
  jpeg_source_mgr manager;
  CByteSource *bytes;
  JOCTET buffer[16384];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  auto *source = reinterpret_cast<SourceManager *>(info->src);
  std::size_t got = source->bytes->Read(source->buffer, sizeof source->buffer);
  if (got == 0) {
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = got;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  auto *source = reinterpret_cast<SourceManager *>(info->src);
  while (count > static_cast<long>(source->manager.bytes_in_buffer)) {
    count -= static_cast<long>(source->manager.bytes_in_buffer);
    FillInputBuffer(info);
  }
  if (count > 0) {
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= static_cast<std::size_t>(count);
  }
}

// CMYK samples to red, green, blue as the peers convert them: each channel
// is the light that its ink and the black let through. Files with an Adobe
// marker store the inks inverted (255 is no ink).
void CmykToRgb(const unsigned char *cmyk, int width, bool inverted, unsigned char *rgb) {
  for (int x = 0; x < width; ++x) {
    const unsigned throughBlack = inverted ? cmyk[4 * x + 3] : 255u - cmyk[4 * x + 3];
    for (int c = 0; c < 3; ++c) {
      const unsigned throughInk = inverted ? cmyk[4 * x + c] : 255u - cmyk[4 * x + c];
      rgb[3 * x + c] = static_cast<unsigned char>((throughInk * throughBlack + 127) / 255);
    }
  }
}

class CJpegSource : public CRowSource {
 public:
  explicit CJpegSource(ByteSourcePointer bytes) : bytes(std::move(bytes)) {}
  ~CJpegSource() override {
    if (created) jpeg_destroy_decompress(&info);
  }

  // Everything that longjmp may skip in the frames below is plain data.
  std::string Open(const ReadOptions &options) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = KeepErrorAndJump;
    errors.manager.emit_message = KeepWarning;
    errors.strict = options.strict;
    if (setjmp(errors.jump)) return Message();
    jpeg_create_decompress(&info);
    created = true;
    // libjpeg's buffers (a progressive file's coefficients above all) stay
    // within the budget, or what a picture at the pixel limit needs; beyond
    // it libjpeg fails rather than allocating.
    const std::int64_t memory = DecoderMemoryLimit(options);
    info.mem->max_memory_to_use = static_cast<long>(std::min<std::int64_t>(memory, LONG_MAX));
    UseByteSource();
    jpeg_read_header(&info, TRUE);
    if (errors.message[0] != '\0') return Message();
    // A file of several scans keeps 2 bytes a coefficient of every component.
    failure = StreamRefusal(info.image_width, info.image_height, options, jpeg_has_multiple_scans(&info) != 0,
                            2 * std::int64_t{info.num_components});
    if (!failure.empty()) return "JPEG: " + failure;
    cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.num_components == 1;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    if (info.saw_JFIF_marker && info.density_unit == 1)
      layout.resolution = {1.0 * info.X_density, 1.0 * info.Y_density};
    if (info.saw_JFIF_marker && info.density_unit == 2) {
      layout.resolution = {DotsPerInchOfPerCentimetre(info.X_density), DotsPerInchOfPerCentimetre(info.Y_density)};
    }
    jpeg_start_decompress(&info);
    layout.width = static_cast<int>(info.output_width);
    layout.height = static_cast<int>(info.output_height);
    layout.type = grey ? eGray8 : eRGB24Interleaved;
    if (cmyk) inks.resize(4 * static_cast<std::size_t>(layout.width));
    return {};
  }

  bool ReadRow(unsigned char *row) override {
    if (!failure.empty()) return false;
    if (setjmp(errors.jump)) {
      failure = Message();
      return false;
    }
    JSAMPROW target = cmyk ? inks.data() : row;
    jpeg_read_scanlines(&info, &target, 1);
    if (errors.message[0] != '\0') {
      failure = Message();
      return false;
    }
    if (cmyk) CmykToRgb(inks.data(), layout.width, info.saw_Adobe_marker, row);
    return true;
  }

 private:
  std::string Message() const { return std::string("JPEG: ") + errors.message; }

  void UseByteSource() {
    source.bytes = bytes.get();
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    info.src = &source.manager;
  }

  ByteSourcePointer bytes;
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  SourceManager source{};
  bool created = false;
  bool cmyk = false;
  std::vector<unsigned char> inks;
};

}  // namespace

std::unique_ptr<CRowSource> OpenJpegSource(ByteSourcePointer bytes, const ReadOptions &options, std::string &failure) {
  return OpenReader<CJpegSource>(std::move(bytes), options, failure);
}

}  // namespace kivo::detail
