#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "kivo/cli/ImageCodecs.h"

namespace {

// libjpeg's error manager, extended by the place to jump back to.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string message;
};

std::string MessageOf(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  return std::string("JPEG: ") + text;
}

void KeepErrorAndJump(j_common_ptr info) {
  auto *errors = reinterpret_cast<JpegErrors *>(info->err);
  errors->message = MessageOf(info);
  std::longjmp(errors->jump, 1);
}

// Warnings (level -1) mean damaged data, such as a file cut short, that
// libjpeg would fill with grey: such a file is reported, not binarized.
void KeepFirstWarning(j_common_ptr info, int level) {
  auto *errors = reinterpret_cast<JpegErrors *>(info->err);
  if (level < 0 && errors->message.empty()) errors->message = MessageOf(info);
}

}  // namespace

bool ReadJpeg(std::FILE *file, CRasterImage &image, std::string &failure) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = KeepErrorAndJump;
  errors.manager.emit_message = KeepFirstWarning;
  // Everything that longjmp may skip lives outside this frame or is plain data.
  image.FreePixels();
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    image.FreePixels();
    failure = errors.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    errors.message = "JPEG: CMYK images are not supported";
    std::longjmp(errors.jump, 1);
  }
  const bool grey = info.num_components == 1;
  info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&info);
  if (!FitsTheImageRecord(info.output_width, info.output_height, grey ? 1 : 3)) {
    errors.message = "JPEG: image too large";
    std::longjmp(errors.jump, 1);
  }
  image.width = static_cast<int>(info.output_width);
  image.height = static_cast<int>(info.output_height);
  image.type = grey ? eGray8 : eRGB24Interleaved;
  image.bytesPerPixel = grey ? 1 : 3;
  image.pixels = new unsigned char[static_cast<std::size_t>(image.bytesPerPixel) * image.width * image.height + 1];
  image.ownsPixels = true;
  const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.bytesPerPixel);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels + info.output_scanline * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!errors.message.empty()) {
    image.FreePixels();
    failure = errors.message;
    return false;
  }
  return true;
}
